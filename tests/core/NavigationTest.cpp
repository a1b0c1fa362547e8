// Tagged navigation buttons, driven through the real input path.
#include "AppFixture.h"
#include "navigation/NavigationManager.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace dalawa::testing {
namespace {

using NavigationTest = AppFixture;

TEST_F(NavigationTest, TrackButtonsSetTrackAndLanguage) {
    run("tap #Start");
    settle();
    ASSERT_EQ(scene(), "MainSelection");
    run("tap #FSP");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    EXPECT_TRUE(gm().GameCategoryFAP());
    EXPECT_EQ(gm().GameLanguage(), 0);
    gm().LoadScene(1);
    settle();
    run("tap #CSP");
    settle();
    EXPECT_EQ(scene(), "CSPSelectionScreen");
    EXPECT_FALSE(gm().GameCategoryFAP());
    EXPECT_EQ(gm().GameLanguage(), 1);
    gm().LoadScene(1);
    settle();
    gm().ChangeCategoryToFap();
    gm().GameLanguage(0);
    run("tap #BackSelection");  // the track becomes CSP, the language stays
    settle();
    EXPECT_EQ(scene(), "MainSelection");
    EXPECT_FALSE(gm().GameCategoryFAP());
    EXPECT_EQ(gm().GameLanguage(), 0);
}

TEST_F(NavigationTest, TagMatchingIsExact) {
    startLesson(card(true, 31, {"MemoryGame", "FlashingCards"}));
    rt::LogCapture logs;
    run("tap Canvas/Odd");  // tagged "nextbutton": only logs
    EXPECT_TRUE(logs.containsError("No tag on this button. nextbutton"));
    settle();
    EXPECT_EQ(scene(), "MemoryGame");
}

TEST_F(NavigationTest, NextTappedTwiceAdvancesOnce) {
    startLesson(card(true, 32, {"MemoryGame", "FlashingCards", "ScrabbleGame"}));
    run("tap #NextButton");
    run("tap #NextButton");
    settle();
    EXPECT_EQ(scene(), "FlashingCards");
    EXPECT_EQ(gm().currentGameSession.size(), 1u);
}

TEST_F(NavigationTest, HomeByBuildIndex) {
    struct Case {
        const char* scene;
        const char* after;
    };
    // 4..22 go to the FAP screen, 23..32 to the CSP screen; others stay where they are.
    for (Case c : {Case{"FlashingCards", "FAPSelectionScreen"}, Case{"Story", "CSPSelectionScreen"},
                   Case{"Extra", "Extra"}}) {
        gm().LoadScene(std::string(c.scene));
        settle();
        ASSERT_EQ(scene(), c.scene);
        gm().CountdownStart();
        run("tap #HomeButton");
        settle();
        EXPECT_EQ(scene(), c.after) << c.scene;
        EXPECT_FALSE(gm().sessionCountHandle.running());  // every routine stopped
    }
}

TEST_F(NavigationTest, BackButtonWalksBackThroughTheLesson) {
    startLesson(card(false, 33, {"Story", "StepByStep"}));
    run("tap #NextButton");
    settle();
    EXPECT_EQ(scene(), "StepByStep");
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "Story");
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "CSPSelectionScreen");
}

TEST_F(NavigationTest, ButtonShownWithItsPanelWorksAtOnce) {
    startLesson(card(true, 35, {"MemoryGame", "FlashingCards"}));
    rt::GameObject* canvas = engine().findByPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    rt::GameObject& panel = engine().createObject("EndPanel", &canvas->transform(), true);
    panel.setActive(false);
    rt::GameObject& next = engine().createObject("PanelNext", &panel.transform(), true);
    next.setTag("NextButton");
    next.rectTransform()->anchoredPosition = {0, 0};
    next.addComponent<rt::Image>();
    next.addComponent<rt::Button>();
    next.addComponent<NavigationManager>();
    panel.setActive(true);  // the activity completes and shows its panel
    // A quick tap whose press and release both land in the very first frame after the panel showed.
    engine().events().queue({rt::PointerAction::Down, {960, 540}});
    engine().events().queue({rt::PointerAction::Up, {960, 540}});
    step();
    settle();
    EXPECT_EQ(scene(), "FlashingCards");
}

TEST_F(NavigationTest, TapUnderTheLoadingOverlayReachesNothing) {
    startLesson(card(true, 34, {"MemoryGame", "FlashingCards"}));
    gm().LoadScene(std::string("ScrabbleGame"));
    // The overlay blocks input while the change is in progress: this tap on the old scene's Next is swallowed.
    run("tap #NextButton");
    settle();
    EXPECT_EQ(scene(), "ScrabbleGame");
    EXPECT_TRUE(gm().currentGameSession.empty());
}

}  // namespace
}  // namespace dalawa::testing
