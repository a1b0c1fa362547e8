// Matching image to image (lines) and matching types (dragging) in a running app. The shared line
// and drag handlers are made by their registered type names, as a scene file makes them, so this
// family's tests stay apart from the drag family's headers.
#include <algorithm>
#include <set>
#include <string>

#include "../../shell/ActivityScene.h"
#include "activities/cards/MatchingImageToImageGame.h"
#include "activities/cards/MatchingTypeIllustrationsScene.h"
#include "activities/cards/MatchingTypeScene.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"
#include "platform/Reflect.h"
#include "shell/HandlerReports.h"

namespace dalawa::testing {
namespace {

// Turns a world position into canvas units, 100 to one world unit, the units in which uiObject
// places things and press takes its points. A row at world (-5, 3.5) gives (-500, 350), where
// rows() puts left row 0.
rt::Vec2 canvasPosOf(const rt::GameObject& o) { return o.transform().position().xy() * 100.0f; }

// The helpers are used in a fixed order: open() starts the lesson, the test adds a controller and
// its rows, and the first step() lets the controller lay out its content. After that line() and
// press() play it with queued pointer events, and completions() reads the result back from the
// journal.
class ImageMatchingTest : public ActivityFixture {
protected:
    // The name must belong to a registered component type that can be constructed. The expectation
    // puts the name in the failure message, so a misspelt or unregistered type shows up by name.
    rt::Component& add(rt::GameObject& o, const char* type) {
        const rt::TypeInfo* t = rt::Registry::get().find(type);
        EXPECT_TRUE(t && t->makeComponent) << type;
        return o.addComponent(t->makeComponent());
    }
    // Starts a lesson whose card holds this one scene, with language 0 for FAP and 1 for CSP. The
    // answer sounds are short stand-alone clips and the end panel has no phrases, so the tests do
    // not depend on recorded content.
    void open(const std::string& sceneName, bool fap, int lesson) {
        startLesson(card(fap, lesson, {sceneName}));
        gm().GameLanguage(fap ? 0 : 1);
        auto* am = AudioManager::instance.get();
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        endPanel({}, {});
    }
    // A row of the board: the picture (child 0) and the line start or end (child 1).
    rt::Image& row(const std::string& name, rt::Vec2 pos, bool start) {
        // Child order matters here: the picture is made first and the handle second, because
        // handleOf looks for the handle as child 1 of the row.
        rt::GameObject& r = uiObject(name, nullptr, pos, {260, 200});
        rt::Image& picture = uiObject("Picture", &r.transform(), {0, 0}, {240, 180}).addComponent<rt::Image>();
        // The picture lies in the same spot as the handle, so it must not take the pointer;
        // otherwise a press on the row would reach the picture and no line would begin.
        picture.raycastTarget = false;
        rt::GameObject& handle = uiObject(start ? "Start" : "End", &r.transform(), {0, 0}, {260, 200});
        if (start) {
            handle.addComponent<rt::Image>();
            // The line renderer starts disabled, so an enabled one later means that a line was
            // really drawn from this row.
            handle.addComponent<rt::LineRenderer>().setEnabled(false);
            add(handle, "LineHandler");
        } else {
            add(handle, "LineHandlerEnd");
            // The end has no Image to take the pointer; its collider covers the full 260 by 200 of
            // the row, so a line let go at the row's centre lands inside it.
            handle.addComponent<rt::BoxCollider2D>().size = {260, 200};
        }
        return picture;
    }
    // Must run before the first step(), as the controller reads both lists when it starts. Rows
    // are 200 high and 230 apart, which leaves a gap of 30, so a press or drop at one row's centre
    // cannot touch its neighbour. Four rows stand at y 350, 120, -110 and -340. The two counts may
    // differ, to build uneven boards.
    template <class Board>
    void rows(Board& b, int left, int right) {
        for (int i = 0; i < left; ++i) b.choicesLeftPanel.push_back(&row("Left" + std::to_string(i), {-500, 350.0f - 230 * i}, true));
        for (int i = 0; i < right; ++i) b.answersRightPanel.push_back(&row("Right" + std::to_string(i), {500, 350.0f - 230 * i}, false));
    }
    // The order of the pictures carries meaning: index 0 belongs to the left column and index 1 to
    // the right. The reference is the name of the left thing and becomes the key on both rows, so
    // pairs used together need different first names.
    const ScriptableMatchingPairItem* pair(const std::string& a, const std::string& b) {
        auto* p = record<ScriptableMatchingPairItem>("pairs/" + a + "-" + b);
        p->scriptableImageAssets = {thing(a, a + "-fil"), thing(b, b + "-fil")};
        p->reference = a;
        return p;
    }
    // Goes from the picture up to its row and down to child 1, which works for left and right rows
    // alike because row() builds both the same way.
    static rt::GameObject& handleOf(const rt::Image& picture) { return picture.transform().parent()->child(1)->gameObject(); }
    // Reads the key through the LineKey interface, so the test needs no header of the line
    // handlers. The key is there only after the board has started and given it out.
    static const std::string& keyOfRow(const rt::Image& picture) { return keyOn<LineKey>(&handleOf(picture))->CorrectAnswer(); }
    // Plays one whole drag over six frames: down, four moves, up, with a step after each event so
    // that the handlers see them one at a time. From x -500 to x 500 the moves fall at -250, 0,
    // 250 and 500, so the pointer already rests on the target in the frame before it is released.
    void press(rt::Vec2 from, rt::Vec2 to) {
        engine().events().queue({rt::PointerAction::Down, screenOf(from)});
        step();
        for (int i = 1; i <= 4; ++i) {
            engine().events().queue({rt::PointerAction::Move, screenOf(from + (to - from) * (i / 4.0f))});
            step();
        }
        engine().events().queue({rt::PointerAction::Up, screenOf(to)});
        step();
    }
    // Draws the line of left row i to the right row whose key is `to`.
    void line(ImageMatchingBoard& b, std::size_t i, const std::string& to) {
        // Hidden rows are skipped because they may still sit in the list. The shown rows have
        // different keys, so the first match is the only one.
        for (const auto& r : b.answersRightPanel)
            if (r && r->gameObject().activeInHierarchy() && keyOfRow(*r) == to) {
                press(canvasPosOf(handleOf(*b.choicesLeftPanel[i])), canvasPosOf(handleOf(*r)));
                return;
            }
        ADD_FAILURE() << "no right row keyed " << to;
    }
    // Reads the journal from disk at each call and returns slot and wrong answers of each
    // completed activity, in journal order. An event without a count gives -1, which no test
    // expects. A journal that cannot be read gives an empty list. Entries of earlier cases stay in
    // it, so callers look at the last one or compare sizes.
    std::vector<std::pair<std::string, int>> completions() {
        JournalContents c;
        std::string error;
        std::vector<std::pair<std::string, int>> out;
        if (Journal::read(dataDir(), c, error))
            for (const auto& e : c.events)
                if (e.kind == "activity_completed") out.emplace_back(e.slot, e.wrongAnswers.value_or(-1));
        return out;
    }
};

// Both twins on a board of four rows: each left picture shows side 0 of a pair and its partner row
// side 1, keyed alike; a wrong line first, then four right ones; the end panel comes with the fourth,
// and then every line is hidden. The journal names where the pairs came from.
TEST_F(ImageMatchingTest, ABoardOfFourEndsOnTheFourthRightLine) {
    struct Case {
        const char* scene;
        bool fap;
        int lesson;
        const char* pairsFrom;  // the journal's slot
        bool cesp;
    };
    // Lesson 8 has a slot of its own. Lesson 9 has none and falls back to CSP1_3, which logs the
    // CESP line. On the FAP track, and in the second scene's class, the pairs come from the
    // controller's own list, and the journal then names that field.
    const Case cases[] = {
        {"MatchingImageToImageGame", false, 8, "CSP8_3", false},
        {"MatchingImageToImageGame", false, 9, "CSP1_3", true},
        {"MatchingImageToImageGame", true, 3, "scriptableMatchingPairItem", false},
        {"Csp1_2_Explore", false, 1, "scriptableMatchingPairItem", false},
    };
    for (const Case& c : cases) {
        const std::string where = c.scene + std::string(" ") + (c.fap ? "FAP" : "CSP") + std::to_string(c.lesson);
        open(c.scene, c.fap, c.lesson);
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        // Six pairs for four rows: a random four of them are shown.
        const std::vector<const ScriptableMatchingPairItem*> six{pair("cat", "fish"), pair("monkey", "banana"),
                                                                 pair("rabbit", "carrot"), pair("bee", "flower"),
                                                                 pair("dog", "bone"), pair("cow", "grass")};
        // A single pair that is not among the six. A board that reads a wrong list would have one
        // playable row instead of four, and its key would not be found in six.
        const std::vector<const ScriptableMatchingPairItem*> decoy{pair("sun", "moon")};
        ImageMatchingBoard* board = nullptr;
        if (std::string(c.scene) == "Csp1_2_Explore") {
            auto& b = o.addComponent<MatchingTypeIllustrationsScene>();
            b.scriptableMatchingPairItem = six;
            board = &b;
        } else {
            auto& b = o.addComponent<MatchingImageToImageGame>();
            b.scriptableMatchingPairItem = c.fap ? six : decoy;
            // All slots get the decoy first, then one is overwritten with the six pairs. In the
            // FAP case that one is CSP1_3, so there the keys alone cannot tell the slot from the
            // controller's own list; the slot name in the journal does.
            for (auto* slot : {&b.slotData.list("CSP1_3"), &b.slotData.list("CSP6_2"), &b.slotData.list("CSP8_3"), &b.slotData.list("CSP15_4"), &b.slotData.list("CSP40_3")}) *slot = decoy;
            (c.lesson == 8 ? b.slotData.list("CSP8_3") : b.slotData.list("CSP1_3")) = six;
            board = &b;
        }
        rows(*board, 4, 4);
        // The capture must exist before the first step, because the board chooses its pairs and
        // logs about them in that step.
        rt::LogCapture logs;
        step();
        EXPECT_EQ(logs.contains("CESP"), c.cesp) << where;
        EXPECT_FALSE(board->nextButton()->activeSelf()) << where;
        EXPECT_EQ(board->maxCorrectanswers, 4) << where;
        std::set<std::string> shown;
        // After the start both lists run in parallel: index i on the left and index i on the right
        // carry the same key. Object names are checked on the left only, since just that column
        // has to keep the scene's order.
        for (std::size_t i = 0; i < 4; ++i) {
            const rt::Image& left = *board->choicesLeftPanel[i];
            EXPECT_EQ(left.transform().parent()->gameObject().name(), "Left" + std::to_string(i)) << where;  // scene order
            const std::string key = keyOfRow(left);
            const auto it = std::find_if(six.begin(), six.end(), [&](auto* p) { return p->reference == key; });
            ASSERT_NE(it, six.end()) << where << " " << key;
            EXPECT_EQ(left.sprite, (*it)->scriptableImageAssets[0]->imageAsset) << where;
            const rt::Image& right = *board->answersRightPanel[i];
            EXPECT_EQ(keyOfRow(right), key) << where;
            EXPECT_EQ(right.sprite, (*it)->scriptableImageAssets[1]->imageAsset) << where;
            shown.insert(key);
        }
        // Four different keys prove that the random choice used no pair twice.
        EXPECT_EQ(shown.size(), 4u) << where;
        const std::string first = keyOfRow(*board->choicesLeftPanel[0]);
        // Row 0 is drawn to the partner of row 1, whose key differs. This is the one wrong answer
        // expected in the journal, and the loop below then draws row 0 again, so a wrong line must
        // leave its row playable.
        line(*board, 0, keyOfRow(*board->choicesLeftPanel[1]));  // wrong
        EXPECT_EQ(board->currentCorrectAnswers, 0) << where;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(board->nextButton()->activeSelf()) << where << " before line " << i;
            line(*board, i, keyOfRow(*board->choicesLeftPanel[i]));
            // The fourth line is left out because it ends the board, which hides all the lines at
            // once; its renderer is already off by the time line() returns.
            if (i < 3) {
                EXPECT_TRUE(handleOf(*board->choicesLeftPanel[i]).getComponent<rt::LineRenderer>()->enabled()) << where;
            }
        }
        EXPECT_EQ(board->currentCorrectAnswers, 4) << where;
        EXPECT_TRUE(board->nextButton()->activeSelf()) << where;
        for (const auto& left : board->choicesLeftPanel)
            EXPECT_FALSE(handleOf(*left).getComponent<rt::LineRenderer>()->enabled()) << where;
        ASSERT_FALSE(completions().empty()) << where;
        EXPECT_EQ(completions().back(), (std::pair<std::string, int>{c.pairsFrom, 1})) << where;
        // Leaves the activity scene before the next case builds objects with the same names, such
        // as Controller and Left0.
        gm().LoadScene(1);
        settle();
    }
}

// Content that does not fill the board: the rows without a pair are hidden and logged naming the
// record or the list, and the board ends on the rows it shows; with nothing to show Next comes at once.
TEST_F(ImageMatchingTest, ShortContentHidesRowsAndTheBoardStillEnds) {
    struct Case {
        const char* what;
        int pairs;        // of cat-fish, monkey-banana, rabbit-carrot, bee-flower
        bool onePicture;  // the second pair has one picture only
        int right;        // right rows
        int playable;
        const char* error;
    };
    // The last text is what the error must contain. A broken pair costs one row, so four pairs
    // with one broken leave three to play; three right rows for four left ones also leave three.
    const Case cases[] = {
        {"three pairs for four rows", 3, false, 4, 3, "CSP8_3 has 3 pairs for 4 rows"},
        {"a pair with one picture", 4, true, 4, 3, "has 1 pictures; a pair needs two"},
        {"a right column shorter than the left", 4, false, 3, 3, "3 right pictures for 4 left ones"},
        {"no pairs at all", 0, false, 4, 0, "CSP8_3 gives nothing to match"},
    };
    for (const Case& c : cases) {
        open("MatchingImageToImageGame", false, 8);
        auto& b = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<MatchingImageToImageGame>();
        std::vector<const ScriptableMatchingPairItem*> pairs{pair("cat", "fish"), pair("monkey", "banana"),
                                                             pair("rabbit", "carrot"), pair("bee", "flower")};
        if (c.onePicture) {
            auto* broken = record<ScriptableMatchingPairItem>("pairs/broken");
            broken->scriptableImageAssets = {thing("egg", "itlog")};
            broken->reference = "egg";
            // Replaces the second pair, so the row lost comes from the middle of the list and not
            // from its end. This case keeps all four entries in the resize below.
            pairs[1] = broken;
        }
        // Cuts the list from the end: 3 keeps cat, monkey and rabbit, and 0 leaves the slot empty.
        pairs.resize(static_cast<std::size_t>(c.pairs));
        b.slotData.list("CSP8_3") = pairs;
        rows(b, 4, c.right);
        const std::size_t before = completions().size();
        rt::LogCapture logs;
        step();
        EXPECT_TRUE(logs.containsError(c.error)) << c.what;
        if (c.onePicture) {
            EXPECT_TRUE(logs.containsError("\"pairs/broken\"")) << c.what;
        }
        EXPECT_EQ(b.maxCorrectanswers, c.playable) << c.what;
        // Activity is asked in the hierarchy, so a picture counts as hidden even when it is its
        // row that was switched off.
        int shownLeft = 0, shownRight = 0;
        for (auto& l : b.choicesLeftPanel) shownLeft += l->gameObject().activeInHierarchy() ? 1 : 0;
        for (auto& r : b.answersRightPanel) shownRight += r->gameObject().activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shownLeft, c.playable) << c.what;
        EXPECT_EQ(shownRight, c.playable) << c.what;
        EXPECT_EQ(b.nextButton()->activeSelf(), c.playable == 0) << c.what;
        // Draws the right line for each row still shown, which must be enough to bring up Next.
        // With no playable rows the loop draws nothing and Next is already there.
        for (std::size_t i = 0; i < b.choicesLeftPanel.size(); ++i)
            if (b.choicesLeftPanel[i]->gameObject().activeInHierarchy()) line(b, i, keyOfRow(*b.choicesLeftPanel[i]));
        EXPECT_TRUE(b.nextButton()->activeSelf()) << c.what;
        // An empty board shows Next but writes no completion, so the journal grows by one only
        // when there was something to match.
        EXPECT_EQ(completions().size(), before + (c.playable > 0 ? 1 : 0)) << c.what;
        gm().LoadScene(1);
        settle();
    }
}

// Needs no fixture: the slot table is static and is asked with a plain context of track and
// lesson.
TEST(ImageMatchingSlots, CspLessonsChooseTheirSlotsAndFapChoosesNone) {
    struct Case {
        Track track;
        int lesson;
        const char* slot;
        bool cesp;
    };
    // CSP lesson 2 has no slot of its own and gets CSP1_3, with a log text on its row. The FAP
    // lessons 1 and 8 share their numbers with CSP slots, which shows that the track is compared
    // as well as the lesson.
    for (const Case& c : {Case{Track::CSP, 1, "CSP1_3", false}, Case{Track::CSP, 6, "CSP6_2", false},
                          Case{Track::CSP, 8, "CSP8_3", false}, Case{Track::CSP, 15, "CSP15_4", false},
                          Case{Track::CSP, 40, "CSP40_3", false}, Case{Track::CSP, 2, "CSP1_3", true},
                          Case{Track::FAP, 1, nullptr, false}, Case{Track::FAP, 8, nullptr, false}}) {
        ActivityContext at;
        at.track = c.track;
        at.lesson = c.lesson;
        const auto* row = MatchingImageToImageGame::slots().rowFor(at);
        // Either both are null or neither is. The assertion stops the test on a mismatch, so the
        // row can be read below once the null case has been skipped.
        ASSERT_EQ(row != nullptr, c.slot != nullptr) << c.lesson;
        if (!row) continue;
        EXPECT_STREQ(row->name, c.slot) << c.lesson;
        EXPECT_EQ(row->log != nullptr, c.cesp) << c.lesson;
    }
}

// Matching types: in lesson 2 the heads show the records' pictures at shuffled places ("Index 2");
// in lesson 8 they keep the scene's pictures and order. Head i fits place i; a wrong drop goes back,
// and the end panel shows when every head is placed. A record without a head is logged and left out.
TEST_F(ImageMatchingTest, MatchingTypesPlacesEveryHeadOnItsPlace) {
    struct Case {
        const char* scene;
        bool fap;
        int lesson;
        int heads;
    };
    // The third case has two heads for three records and three places, so one record and one place
    // are left over and two drops must be enough to finish.
    for (const Case& c : {Case{"Fap2_DragToFields", true, 2, 3}, Case{"CSP8_DragToFields", false, 8, 3},
                          Case{"CSP8_DragToFields", false, 8, 2}}) {
        const std::string where = c.scene + std::string(" lesson ") + std::to_string(c.lesson) + " with " +
                                  std::to_string(c.heads) + " heads";
        open(c.scene, c.fap, c.lesson);
        auto& m = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<MatchingTypeScene>();
        m.scriptableImageAssets = {thing("apple", "mansanas"), thing("ball", "bola"), thing("car", "kotse")};
        std::vector<const rt::Sprite*> sceneSprites;
        // Places stand at x -500, 0 and 500 in the upper half and the heads at the same x in the
        // lower half. They are 500 apart and at most 260 wide, so a drop at one centre cannot
        // touch another place.
        for (int i = 0; i < 3; ++i) {
            rt::GameObject& place = uiObject("Place" + std::to_string(i), nullptr, {-500.0f + 500 * i, 250}, {260, 260});
            place.addComponent<rt::Image>().raycastTarget = false;
            place.addComponent<rt::BoxCollider2D>().size = {260, 260};
            add(place, "DraggingPair");
            m.headEndLocations.push_back(&place);
        }
        for (int i = 0; i < c.heads; ++i) {
            rt::GameObject& head = uiObject("Head" + std::to_string(i), nullptr, {-500.0f + 500 * i, -250}, {200, 200});
            auto& image = head.addComponent<rt::Image>();
            // Each head gets a sprite of its own that no record uses, so the test can tell whether
            // the scene's picture was kept or replaced.
            image.sprite = sprite("scene/head" + std::to_string(i));
            sceneSprites.push_back(image.sprite);
            add(head, "DraggingHandler");
            m.headChoices.push_back(&image);
        }
        rt::LogCapture logs;
        step();
        EXPECT_EQ(logs.contains("Index 2"), c.lesson == 2) << where;
        EXPECT_EQ(logs.containsError("2 pictures and 3 places for 3 records"), c.heads == 2) << where;
        ASSERT_EQ(m.headsToPlace(), c.heads) << where;
        // Index i must agree across the head, the place and, in lesson 2, the record's picture.
        // The lists are compared by index and not by position, so shuffling the heads on screen
        // does not disturb the check.
        for (int i = 0; i < c.heads; ++i) {
            rt::Image& head = *m.headChoices[static_cast<std::size_t>(i)];
            EXPECT_EQ(keyOn<DragIndexKey>(&head.gameObject())->indexKey(), i) << where;
            EXPECT_EQ(keyOn<DragIndexKey>(m.headEndLocations[static_cast<std::size_t>(i)].get())->indexKey(), i) << where;
            if (c.lesson == 2) {
                EXPECT_EQ(head.sprite, m.scriptableImageAssets[static_cast<std::size_t>(i)]->imageAsset) << where;
            } else {
                EXPECT_EQ(head.gameObject().name(), "Head" + std::to_string(i)) << where;
                EXPECT_EQ(head.sprite, sceneSprites[static_cast<std::size_t>(i)]) << where;
            }
        }
        const std::size_t before = completions().size();
        rt::GameObject& first = m.headChoices[0]->gameObject();
        // The position is taken after the start, since in lesson 2 the shuffle may have moved the
        // head away from where it was created.
        const rt::Vec2 home = canvasPosOf(first);
        // Head 0 on place 1 compares index 0 with 1, so it is refused and counts as the one wrong
        // answer in the journal entry below.
        press(home, canvasPosOf(*m.headEndLocations[1]));  // a wrong place: back it goes
        EXPECT_NEAR(canvasPosOf(first).x, home.x, 0.01) << where;
        for (int i = 0; i < c.heads; ++i) {
            EXPECT_FALSE(m.nextButton()->activeSelf()) << where;
            rt::GameObject& head = m.headChoices[static_cast<std::size_t>(i)]->gameObject();
            // Both positions are read just before each drag, so it starts where the head really is
            // after the shuffle and after the refused drop.
            press(canvasPosOf(head), canvasPosOf(*m.headEndLocations[static_cast<std::size_t>(i)]));
        }
        EXPECT_EQ(m.correctAnswers, c.heads) << where;
        EXPECT_TRUE(m.nextButton()->activeSelf()) << where;
        ASSERT_EQ(completions().size(), before + 1) << where;
        EXPECT_EQ(completions().back(), (std::pair<std::string, int>{"scriptableImageAssets", 1})) << where;
        gm().LoadScene(1);
        settle();
    }
}

}  // namespace
}  // namespace dalawa::testing

namespace dalawa::testing {
namespace {

// What `dalawa validate` reports ahead of time: pair lists shorter than the board, pairs with fewer
// than two pictures, columns of different lengths, rows without their handler; pictures and places
// fewer than the records of matching types.
TEST_F(ImageMatchingTest, ValidationReportsTheContentBounds) {
    // No step() follows: validation works on the lists as they are wired, without the controllers
    // having started. It also covers slots of other lessons, as the reports for CSP6_2 and CSP15_4
    // show while lesson 8 is open.
    open("MatchingImageToImageGame", false, 8);
    auto& b = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<MatchingImageToImageGame>();
    const std::vector<const ScriptableMatchingPairItem*> four{pair("cat", "fish"), pair("monkey", "banana"),
                                                              pair("rabbit", "carrot"), pair("bee", "flower")};
    // All lists begin full, so a report can come only from what is damaged below.
    for (auto* slot : {&b.slotData.list("CSP1_3"), &b.slotData.list("CSP6_2"), &b.slotData.list("CSP8_3"), &b.slotData.list("CSP15_4"), &b.slotData.list("CSP40_3")}) *slot = four;
    b.scriptableMatchingPairItem = four;
    auto* lonely = record<ScriptableMatchingPairItem>("pairs/lonely");
    lonely->scriptableImageAssets = {thing("egg", "itlog")};
    lonely->reference = "egg";
    // Still four entries, so this slot is reported for the broken record at index 1 and not for
    // its length.
    b.slotData.list("CSP6_2") = {four[0], lonely, four[2], four[3]};
    b.slotData.list("CSP15_4") = {four[0], four[1]};
    rows(b, 4, 3);
    rt::GameObject& bare = uiObject("BareRow", nullptr, {0, 0}, {10, 10});
    // This row has a picture as child 0 and no child 1 at all, so the search for a line start
    // finds nothing.
    b.choicesLeftPanel[1] = &uiObject("Picture", &bare.transform(), {0, 0}, {10, 10}).addComponent<rt::Image>();

    auto& types = uiObject("Types", nullptr, {0, 0}, {1, 1}).addComponent<MatchingTypeScene>();
    types.scriptableImageAssets = {thing("apple", "mansanas"), thing("ball", "bola"), thing("car", "kotse")};
    rt::GameObject& head = uiObject("Head", nullptr, {0, 0}, {10, 10});
    add(head, "DraggingHandler");
    types.headChoices = {&head.addComponent<rt::Image>()};
    rt::GameObject& place = uiObject("Place", nullptr, {0, 0}, {10, 10});
    add(place, "DraggingPair");
    // The second place has no DraggingPair, so it counts among the two places and is also reported
    // by its index.
    types.headEndLocations = {&place, &uiObject("NoPair", nullptr, {0, 0}, {10, 10})};

    std::vector<std::string> problems;
    b.validateContent(problems);
    types.validateContent(problems);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    // Looks for a part of a message, so the expected texts may leave out whatever stands before or
    // after them.
    auto reported = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    for (const char* expected : {"content slot CSP6_2[1]: record \"pairs/lonely\" has 1 pictures; a pair needs two",
                                 "content slot CSP15_4 has 2 pairs for 4 rows", "3 right pictures for 4 left ones",
                                 "choicesLeftPanel[1]: the row's child 1 carries no line start",
                                 "1 pictures (headChoices) for 3 records", "2 places (headEndLocations) for 3 records",
                                 "headEndLocations[1] carries no drop place"})
        EXPECT_TRUE(reported(expected)) << expected << "\n" << all;
    // The untouched lists must stay out of the report: four pairs fill four left rows, even though
    // the right column has only three.
    EXPECT_FALSE(reported("CSP8_3")) << all;
    EXPECT_FALSE(reported("scriptableMatchingPairItem")) << all;
}

}  // namespace
}  // namespace dalawa::testing
