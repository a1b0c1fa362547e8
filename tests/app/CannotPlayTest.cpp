// Content that cannot be played ends every activity the same way, whatever its family: an error that
// names the controller, Next shown at once, the activity journaled as skipped (never as done), no
// visit counted; and the activity's own control, tapped afterwards, changes none of that.
#include <cstring>
#include <functional>

#include "../shell/ActivityScene.h"
#include "activities/choice/SpinTheWheelScene.h"
#include "activities/drag/DragToBasketGM.h"
#include "activities/drag/DragToBasketHandler.h"
#include "activities/drag/DragToColumns.h"
#include "activities/drag/MatchLinesManager.h"
#include "activities/narrative/CompleteTheSentenceScene.h"
#include "activities/narrative/ConversationGameGM.h"
#include "activities/narrative/ConversationScene.h"
#include "activities/narrative/ReflectionGM.h"
#include "activities/narrative/SongWithLyricsGM.h"
#include "activities/narrative/StepByStepScene.h"
#include "activities/narrative/StoryScene.h"

namespace dalawa::testing {
namespace {

class CannotPlayTest : public ActivityFixture {
protected:
    rt::GameObject& controllerObject() { return uiObject("Controller", nullptr, {0, 0}, {10, 10}); }

    // The activities journaled as skipped, each as "SCENE SLOT: REASON".
    std::vector<std::string> skips() {
        JournalContents journal;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), journal, error)) << error;
        std::vector<std::string> out;
        for (const JournalEvent& e : journal.events)
            if (e.kind == "activity_skipped") out.push_back(e.scene + " " + e.slot + ": " + e.reason);
        return out;
    }
};

TEST_F(CannotPlayTest, EveryActivitySkipsContentItCannotPlay) {
    struct Case {
        const char* what;
        bool fap;
        int lesson;
        const char* scene;
        // Builds the controller with its faulty content; returns what a child would tap next.
        std::function<std::function<void()>()> build;
        const char* slot;   // the slot the skipped row names
        const char* error;  // the start of the logged reason, after "<controller>: "
    };
    const Case cases[] = {
        {"story, empty slot", true, 36, "Story",
         [&] {
             auto& c = controllerObject().addComponent<StoryScene>();
             c.title = &label("Title", nullptr);
             return std::function<void()>([&c] { c.MoveToNextPage(); });
         },
         "FAP36_2", "StoryScene: content slot FAP36_2 has no pages for lesson 36"},
        {"story, pages naming no record", true, 36, "Story",
         [&] {
             auto& c = controllerObject().addComponent<StoryScene>();
             c.slotData.list("FAP36_2") = {nullptr, nullptr};
             return std::function<void()>([&c] { c.MoveToNextPage(); });
         },
         "FAP36_2", "StoryScene: content slot FAP36_2 has no pages"},
        {"step by step, empty slot", true, 36, "StepByStep",
         [&] {
             auto& c = controllerObject().addComponent<StepByStepScene>();
             c.stepDescription = &label("Caption", nullptr);
             return std::function<void()>([&c] { c.LoadNextStep(); });
         },
         "Fap36_1", "StepByStepScene: content slot Fap36_1 has no steps for lesson 36"},
        {"conversation game, empty slot", true, 17, "ConversationGame",
         [&] {
             auto& c = controllerObject().addComponent<ConversationGameGM>();
             c.conversationalPanel = &uiObject("Panel", nullptr, {0, 0}, {1920, 1080});
             return std::function<void()>([&c] { c.ConversationPanelClick(); });
         },
         "FAP17_1", "ConversationGameGM: content slot FAP17_1 has no lines for lesson 17"},
        {"conversation, no record", false, 2, "Conversation",
         [&] {
             auto& c = controllerObject().addComponent<ConversationScene>();
             c.conversationalPanel = &uiObject("Panel", nullptr, {0, 0}, {1920, 1080});
             return std::function<void()>([&c] { c.ConversationPanelClick(); });
         },
         "scriptableConversationScene", "ConversationScene: scriptableConversationScene names no conversation"},
        {"reflection, empty slot", false, 43, "ReflectionGame",
         [&] {
             auto& c = controllerObject().addComponent<ReflectionGM>();
             c.questionLabel = &label("Question", nullptr);
             return std::function<void()>([&c] { c.LoadPassage(); });
         },
         "passageForCSP43", "ReflectionGM: content slot passageForCSP43 has no question for lesson 43"},
        {"song, no song", false, 1, "SongWithLyrics",
         [&] {
             controllerObject().addComponent<SongWithLyricsGM>();
             return std::function<void()>([] {});
         },
         "Csp1_1", "SongWithLyricsGM: Csp1_1 names no song"},
        {"song, no clip", false, 1, "SongWithLyrics",
         [&] {
             auto& c = controllerObject().addComponent<SongWithLyricsGM>();
             auto* song = record<ScriptableSong>("songs/mute");
             song->titleText = "Mute";
             c.Csp1_1 = {song, song};
             return std::function<void()>([] {});
         },
         "Csp1_1", "SongWithLyricsGM: song \"songs/mute\" has no clip"},
        {"complete the sentence, no record", true, 11, "Extra",
         [&] {
             controllerObject().addComponent<CompleteTheSentenceScene>();
             return std::function<void()>([] {});
         },
         "scriptableCompleteTheSentence", "CompleteTheSentenceScene: record (none) lays out no word"},
        {"basket, empty slot", true, 8, "DragToBasketGame",
         [&] {
             auto& c = controllerObject().addComponent<DragToBasketGM>();
             return std::function<void()>([&c] { c.GameEndChecker(); });
         },
         "FAP8_1", "DragToBasketGM: content slot FAP8_1 has no record at position 0"},
        {"basket, no card carries an answer", true, 8, "DragToBasketGame",
         [&] {
             auto& c = controllerObject().addComponent<DragToBasketGM>();
             auto* r = record<ScriptableDragToTheBasketChoices>("basket/pears");
             r->answers = {"Pear"};
             r->scriptableImageAssets = {thing("Apple", "Mansanas")};
             c.slotData.list("FAP8_1") = {r};
             rt::GameObject& card = uiObject("Card", nullptr, {0, -300}, {120, 120});
             uiObject("Picture", &card.transform(), {0, 0}, {100, 100}).addComponent<rt::Image>();
             c.basketChoices = {&card.addComponent<DragToBasketHandler>()};
             return std::function<void()>([&c] { c.GameEndChecker(); });
         },
         "FAP8_1", "DragToBasketGM: record \"basket/pears\" gives no card to put in the basket"},
        {"columns, empty slot", true, 603, "DragToColumnsGame",
         [&] {
             auto& c = controllerObject().addComponent<DragToColumns>();
             return std::function<void()>([&c] { c.GameEndChecker(); });
         },
         "FAP603Pool", "DragToColumns: content slot FAP603Pool has no record at position 0"},
        {"columns, a record with no pictures", true, 603, "DragToColumnsGame",
         [&] {
             auto& c = controllerObject().addComponent<DragToColumns>();
             c.slotData.list("FAP603Pool") = {record<ScriptableDragToColumnsChoices>("columns/bare")};
             return std::function<void()>([&c] { c.GameEndChecker(); });
         },
         "FAP603Pool", "DragToColumns: record \"columns/bare\" gives no card to sort"},
        {"match lines, empty slot", true, 8, "MatchingWordsToImageGame",
         [&] {
             auto& c = controllerObject().addComponent<MatchLinesManager>();
             return std::function<void()>([&c] { c.Correct(); });
         },
         "Fap8_3", "MatchLinesManager: content slot Fap8_3 gives nothing to match"},
        {"wheel, one family member", true, 701, "SpinTheWheel",
         [&] {
             auto& c = controllerObject().addComponent<SpinTheWheelScene>();
             c.scriptableImageAssets = {thing("Mother", "Nanay")};
             return std::function<void()>([&c] { c.SpinTheWheel(nullptr); });
         },
         "", "SpinTheWheelScene: the wheel needs two family members"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        startLesson(card(k.fap, k.lesson, {k.scene, k.scene}));
        gm().GameLanguage(k.fap ? 0 : 1);
        ActivityEndPanel& panel = endPanel({phrase("Great job!", 0.5)}, {phrase("Magaling!", 0.5)});
        rt::LogCapture logs;
        const std::size_t doneBefore = completions().size(), skippedBefore = skips().size();
        const std::function<void()> tap = k.build();
        step();
        EXPECT_TRUE(logs.containsError(k.error));
        EXPECT_TRUE(logs.containsError("; the activity is skipped"));
        EXPECT_TRUE(panel.gameObject().activeSelf());  // Next leads on at once
        tap();
        advance(5);
        EXPECT_TRUE(panel.gameObject().activeSelf());
        EXPECT_EQ(completions().size(), doneBefore);
        const std::vector<std::string> skipped = skips();
        EXPECT_EQ(skipped.size(), skippedBefore + 1);
        const std::string row = skipped.size() > skippedBefore ? skipped.back() : std::string();
        EXPECT_EQ(row.rfind(std::string(k.scene) + " " + k.slot + ": " + (std::strchr(k.error, ':') + 2), 0), 0u) << row;
        EXPECT_EQ(gm().GetRepeatableDict()[k.scene], 0);
        // Next leads on to the lesson's next scene.
        next();
        EXPECT_EQ(scene(), k.scene);
        gm().LoadScene(1);
        settle();
        gm().ResetRepeatables();
    }
}

}  // namespace
}  // namespace dalawa::testing
