// Tagged navigation buttons, driven through the real input path.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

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
    EXPECT_EQ(gm().currentGameSession().size(), 1u);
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
        EXPECT_FALSE(gm().countdownRunning());  // every routine stopped
    }
}

TEST_F(NavigationTest, HomeInALessonGoesToTheLessonsOwnTrack) {
    struct Case {
        bool fap;
        const char* scene;
        const char* after;
    };
    // Scenes numbered among the FAP ones (4..22), the CSP ones (23..32) and neither (33).
    for (Case c : {Case{false, "FlashingCards", "CSPSelectionScreen"}, Case{true, "Story", "FAPSelectionScreen"},
                   Case{false, "Extra", "CSPSelectionScreen"}, Case{true, "Extra", "FAPSelectionScreen"},
                   Case{true, "FlashingCards", "FAPSelectionScreen"}}) {
        SCOPED_TRACE(std::string(c.fap ? "FAP lesson in " : "CSP lesson in ") + c.scene);
        startLesson(card(c.fap, 50, {"MemoryGame", c.scene}));
        next();
        ASSERT_EQ(scene(), c.scene);
        gm().GameLanguage(c.fap ? 0 : 1);
        run("tap #HomeButton");
        settle();
        EXPECT_EQ(scene(), c.after);
        EXPECT_EQ(gm().loadedFlow(), nullptr);
        EXPECT_EQ(gm().GameLanguage(), c.fap ? 0 : 1);
    }
}

// The pack without its CSP selection screen: Home in a CSP lesson has nowhere to go.
class NavigationWithoutCspScreen : public AppFixture {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        copy_ = fs::temp_directory_path() / ("dalawa-nocsp-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::copy(AppFixture::packDir(), copy_, fs::copy_options::recursive);
        std::ifstream in(copy_ / "build.json");
        auto build = nlohmann::json::parse(in);
        in.close();
        auto& scenes = build["scenes"];
        scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [](const auto& e) { return e["index"] == 3; }),
                     scenes.end());
        std::ofstream(copy_ / "build.json") << build.dump(1);
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(copy_);
    }
    std::filesystem::path packDir() const override { return copy_; }
    std::filesystem::path copy_;
};

TEST_F(NavigationWithoutCspScreen, HomeThatLoadsNothingLeavesTheLessonAsItIs) {
    startLesson(card(false, 43, {"Story", "StepByStep"}));
    next();
    gm().IncrementRepeatables();
    ASSERT_EQ(scene(), "StepByStep");
    rt::LogCapture logs;
    run("tap #HomeButton");
    settle();
    EXPECT_TRUE(logs.containsError("couldn't be loaded")) << "the CSP screen should be missing";
    EXPECT_EQ(scene(), "StepByStep");
    ASSERT_NE(gm().loadedFlow(), nullptr);
    EXPECT_EQ(gm().GameFlowIndex(), 1);
    EXPECT_EQ(gm().currentGameSession().size(), 1u);
    run("tap #NextButton");  // the lesson goes on from where it was
    settle();
    EXPECT_EQ(gm().cspGameSessions().size(), 1u);
}

// The back key (Escape, a phone's back key) is a tap on the scene's own back button.
TEST_F(NavigationTest, BackKeyTapsTheScenesBackButton) {
    auto backKey = [this] {
        engine().events().queueBack();
        settle();
    };
    // "Back" in a lesson: the previous scene, with the visit of the scene left dropped.
    startLesson(card(false, 41, {"Story", "StepByStep"}));
    next();
    ASSERT_EQ(scene(), "StepByStep");
    backKey();
    EXPECT_EQ(scene(), "Story");
    EXPECT_TRUE(gm().currentGameSession().empty());
    EXPECT_NE(gm().loadedFlow(), nullptr);
    backKey();  // on the lesson's first scene it leaves the lesson, as its Back button does
    EXPECT_EQ(scene(), "CSPSelectionScreen");
    EXPECT_EQ(gm().loadedFlow(), nullptr);

    // "BackSelection" on the main selection screen sets the track to CSP.
    gm().LoadScene(1);
    settle();
    gm().ChangeCategoryToFap();
    backKey();
    EXPECT_EQ(scene(), "MainSelection");
    EXPECT_FALSE(gm().GameCategoryFAP());

    // "SubSelectionBack" leads to the FAP selection screen.
    rt::GameObject* backSelection = engine().findByPath("Canvas/BackSelection");
    ASSERT_NE(backSelection, nullptr);
    backSelection->setActive(false);
    rt::GameObject& sub = engine().createObject("SubBack", &engine().findByPath("Canvas")->transform(), true);
    sub.setTag("SubSelectionBack");
    sub.rectTransform()->anchoredPosition = {-700, 400};
    sub.addComponent<rt::Image>();
    sub.addComponent<NavigationManager>();
    backKey();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(NavigationTest, BackKeyQuitsOnlyOnTheFirstScene) {
    // A scene without a back button: nothing happens.
    gm().LoadScene(1);
    settle();
    engine().findByPath("Canvas/BackSelection")->setActive(false);
    engine().events().queueBack();
    settle();
    EXPECT_EQ(scene(), "MainSelection");
    EXPECT_FALSE(engine().quitRequested());

    // Under the loading overlay the button cannot be reached, as with a finger.
    startLesson(card(true, 42, {"MemoryGame", "FlashingCards"}));
    gm().LoadScene(std::string("ScrabbleGame"));
    engine().events().queueBack();
    settle();
    EXPECT_EQ(scene(), "ScrabbleGame");
    EXPECT_NE(gm().loadedFlow(), nullptr);  // Back on the lesson's first scene would have left it
    EXPECT_FALSE(engine().quitRequested());

    gm().LeaveFlow();
    gm().LoadScene(0);
    settle();
    ASSERT_EQ(scene(), "Start");
    engine().events().queueBack();
    step();
    EXPECT_TRUE(engine().quitRequested());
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
    EXPECT_TRUE(gm().currentGameSession().empty());
}

// The demo pack's own selection screens.
class DemoCardTest : public AppFixture {
protected:
    std::filesystem::path packDir() const override { return std::string(DALAWA_SOURCE_DIR) + "/content/demo"; }
    bool voiceSaid(const std::string& clip) {
        const auto& log = engine().audio().playLog();
        return std::any_of(log.begin(), log.end(), [&](const rt::PlayLogEntry& e) {
            return e.kind != rt::PlayLogEntry::Stop && e.clip == clip;
        });
    }
};

// A lesson card shows its lesson's picture and title; held, it says the title and does not start
// the lesson, so a child who cannot read can hear what each card is before choosing.
TEST_F(DemoCardTest, ACardShowsItsTitleAndPictureAndHeldSaysTheTitleInsteadOfStarting) {
    run("tap #Start");
    settle();
    run("tap #FSP");
    settle();
    ASSERT_EQ(scene(), "FAPSelectionScreen");
    const rt::GameObject* title = engine().findByPath("Canvas/Card9/Title");
    const rt::GameObject* picture = engine().findByPath("Canvas/Card9/Picture");
    ASSERT_TRUE(title && picture);
    EXPECT_EQ(title->getComponent<rt::Text>()->text(), "What is this?");
    ASSERT_TRUE(picture->getComponent<rt::Image>()->sprite);
    EXPECT_EQ(picture->getComponent<rt::Image>()->sprite->id, "things/cat");

    engine().audio().clearPlayLog();
    run("hold Canvas/Card9 1");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    EXPECT_TRUE(voiceSaid("en/lessons/FAP9"));

    engine().audio().clearPlayLog();
    run("hold Canvas/Card9 0.2");  // shorter than a hold: a tap
    settle();
    EXPECT_FALSE(voiceSaid("en/lessons/FAP9"));
    EXPECT_EQ(scene(), "MCOneImageThreeChoices");
}

// The current player's done lessons show: a tick on their cards only, and on a sub-selection button
// how many of its screen's lessons are done. Another player sees their own.
TEST_F(DemoCardTest, DoneLessonsOfTheCurrentPlayerAreMarked) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    ASSERT_TRUE(ana) << error;
    ASSERT_TRUE(gm().PlayAs(ana->documentId));
    auto fapScreen = [this] {
        gm().LoadScene(2);
        settle();
        EXPECT_EQ(scene(), "FAPSelectionScreen");
    };
    auto shown = [this](const std::string& path) {
        const rt::GameObject* o = engine().findByPath(path);
        EXPECT_TRUE(o) << path;
        return o && o->activeInHierarchy();
    };
    auto count = [this](const std::string& button) {
        return engine().findByPath("Canvas/" + button + "/Count")->getComponent<rt::Text>()->text();
    };
    fapScreen();
    EXPECT_FALSE(shown("Canvas/Card9/Done"));
    const std::string none6 = count("Lessons6");
    ASSERT_EQ(none6.rfind("0/", 0), 0u) << none6;
    const std::string all6 = none6.substr(2);

    startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
    next();
    startLesson(card(true, 601, {"MatchingWordsToImageGame"}));
    next();
    fapScreen();
    EXPECT_TRUE(shown("Canvas/Card9/Done"));
    EXPECT_FALSE(shown("Canvas/Card1/Done"));
    EXPECT_EQ(count("Lessons6"), "1/" + all6);
    EXPECT_EQ(count("Lessons7").rfind("0/", 0), 0u);

    gm().PlayAsGuest();
    fapScreen();
    EXPECT_FALSE(shown("Canvas/Card9/Done"));
    EXPECT_EQ(count("Lessons6"), none6);
}

}  // namespace
}  // namespace dalawa::testing
