// The story pages in a running app: which story a lesson and visit read, turning pages, the end of
// the story, the escapes of the body text and a story without pages.
#include "../../shell/ActivityScene.h"
#include "activities/narrative/StoryScene.h"

namespace dalawa::testing {
namespace {

// The fixture builds a story controller with a title, a body and a picture, and pages whose title
// also names their sprite, so that the title on screen tells which page was read. A test fills the
// slot that its lesson and visit select, steps once so that the controller picks its list and
// shows page 0, and then turns pages with MoveToNextPage. Turning past the last page opens the end
// panel and adds one to the visit count. Faulty content is checked through the message log and the
// blank page that it leaves.
class StoryTest : public ActivityFixture {
protected:
    const ScriptableStoryItem* page(const std::string& title, const std::string& text = "body") {
        auto* p = record<ScriptableStoryItem>("stories/" + title);
        p->title = title;
        p->text = text;
        p->storyImage = sprite("pictures/" + title);
        return p;
    }
    StoryScene& controller() {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<StoryScene>();
        c.title = &label("Title", nullptr);
        c.storyDescription = &label("Body", nullptr);
        c.storyImage = &uiObject("Picture", nullptr, {0, 200}, {400, 400}).addComponent<rt::Image>();
        return c;
    }
};

TEST_F(StoryTest, SlotTableByTrackLessonAndVisit) {
    struct Case {
        bool fap;
        int lesson;
        int visits;
        const char* slot;  // "" when the table chooses none
        bool cesp;
    };
    const Case cases[] = {
        {true, 11, 0, "FAP11_2", false},  {true, 34, 0, "FAP34_2", false},  {true, 34, 1, "FAP34_4", false},
        {true, 34, 2, "FAP34_7", false},  {true, 34, 3, "FAP34_9", false},  {true, 34, 4, "", false},
        {true, 36, 2, "FAP36_2", false},  {true, 44, 1, "FAP44_3", false},  {true, 5, 0, "FAP44_1", false},
        {false, 43, 0, "CSP43_1", false}, {false, 43, 1, "CSP43_3", false}, {false, 43, 2, "CSP43_5", false},
        {false, 3, 0, "CSP3_3", false},   {false, 1, 0, "FAP11_2", true},
    };
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"Story"}));
        gm().GetRepeatableDict()["Story"] = k.visits;
        rt::LogCapture logs;
        auto& c = controller();
#define FILL(s) c.slotData.list(#s) = {page(#s)};
        FILL(FAP11_2) FILL(FAP32_1) FILL(FAP32_3) FILL(FAP33_1) FILL(FAP34_2) FILL(FAP34_4) FILL(FAP34_7)
        FILL(FAP34_9) FILL(FAP35_2) FILL(FAP36_2) FILL(FAP37_2) FILL(FAP37_4) FILL(FAP38_1) FILL(FAP38_3)
        FILL(FAP43_1) FILL(FAP43_3) FILL(FAP44_1) FILL(FAP44_3) FILL(CSP3_3) FILL(CSP22_1) FILL(CSP24_1)
        FILL(CSP30_1) FILL(CSP32_1) FILL(CSP36_1) FILL(CSP43_1) FILL(CSP43_3) FILL(CSP43_5)
#undef FILL
        c.title->setText("untouched");
        step();
        const std::string where = std::to_string(k.lesson) + "/" + std::to_string(k.visits);
        EXPECT_EQ(c.title->text(), k.slot) << where;
        EXPECT_EQ(c.selectedPool().size(), *k.slot ? 1u : 0u) << where;
        EXPECT_EQ(logs.contains("CESP"), k.cesp) << where;
        EXPECT_EQ(logs.containsError("content slot (none) has no pages for lesson 34, visit 4"), !*k.slot) << where;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(StoryScene::Slots::mistakeIn(StoryScene::slots().rows()), "");
}

TEST_F(StoryTest, PagesTurnAndPassingTheLastEndsTheStoryOnce) {
    startLesson(card(true, 36, {"Story", "Story"}));
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller();
    c.slotData.list("FAP36_2") = {page("one"), page("two"), page("three")};
    step();
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(c.title->text(), "one");
    EXPECT_EQ(c.storyImage->sprite->id, "pictures/one");
    c.MoveToNextPage();
    EXPECT_EQ(c.title->text(), "two");
    c.MoveToNextPage();
    EXPECT_EQ(c.title->text(), "three");
    EXPECT_EQ(c.storyImage->sprite->id, "pictures/three");
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 0);
    c.MoveToNextPage();
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 1);
    // Later taps of the page control change nothing and count nothing.
    c.MoveToNextPage();
    c.MoveToNextPage();
    advance(1);
    EXPECT_EQ(c.title->text(), "three");
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 1);
}

TEST_F(StoryTest, OnePageStoryEndsOnTheFirstTap) {
    startLesson(card(true, 36, {"Story"}));
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller();
    c.slotData.list("FAP36_2") = {page("only")};
    step();
    c.MoveToNextPage();
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(c.title->text(), "only");
}

TEST_F(StoryTest, BodyTextEscapes) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    for (Case k : {Case{"one\\ttwo", "one\ttwo"}, Case{"line\\nnext", "line\nnext"},
                   Case{"a\\xb \\ and \\", "a\\xb \\ and \\"}, Case{"\\t\\n\\t", "\t\n\t"},
                   Case{"\\\\n", "\\\n"}, Case{"title stays", "title stays"}})
        EXPECT_EQ(storyTextShown(k.stored), k.shown) << k.stored;
    // The page shows the replaced body text and the title as stored.
    startLesson(card(true, 36, {"Story"}));
    auto& c = controller();
    c.slotData.list("FAP36_2") = {page("Tab\\there", "Ana\\tran.\\nThe end.")};
    step();
    EXPECT_EQ(c.title->text(), "Tab\\there");
    EXPECT_EQ(c.storyDescription->text(), "Ana\tran.\nThe end.");
}

TEST_F(StoryTest, EmptyStoryIsBlankAndSkippedWithNextShown) {
    startLesson(card(false, 43, {"Story"}));
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    rt::LogCapture logs;
    auto& c = controller();
    c.slotData.list("CSP43_1") = {};
    c.title->setText("old");
    step();
    EXPECT_TRUE(logs.containsError("StoryScene: content slot CSP43_1 has no pages for lesson 43, visit 0; the activity is skipped"));
    EXPECT_EQ(c.title->text(), "");
    EXPECT_EQ(c.storyImage->sprite, nullptr);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    c.MoveToNextPage();
    EXPECT_TRUE(completions().empty());
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 0);
}

TEST_F(StoryTest, MissingPageEntryLeavesABlankPageAndTheStoryGoesOn) {
    startLesson(card(true, 36, {"Story"}));
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    rt::LogCapture logs;
    auto& c = controller();
    c.slotData.list("FAP36_2") = {page("one"), nullptr};
    step();
    c.MoveToNextPage();
    EXPECT_TRUE(logs.containsError("content slot FAP36_2 has no page at position 1"));
    EXPECT_EQ(c.title->text(), "");
    c.MoveToNextPage();
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

}  // namespace
}  // namespace dalawa::testing
