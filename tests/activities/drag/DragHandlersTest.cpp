// The drag protocol in a running app: the drop test under the release point (rotated and
// overlapping targets, by index and by name), snapping, sending back, lifting while dragged,
// cancelled presses; and the basket, column and field controllers on top of it.
#include <map>
#include <string>

#include "../../shell/ActivityScene.h"
#include "activities/drag/DragToBasketGM.h"
#include "activities/drag/DragToColumnPair.h"
#include "activities/drag/DragToColumns.h"
#include "activities/drag/DragToFieldsBodyPartsScene.h"
#include "activities/drag/DraggingPair.h"
#include "core/AudioManager.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"
#include "platform/Utf8.h"

namespace dalawa::testing {
namespace {

class DragTest : public ActivityFixture {
protected:
    // A target with a box collider of its own size; rotated by angle degrees.
    rt::GameObject& target(const std::string& name, rt::Vec2 pos, rt::Vec2 size, float angle = 0) {
        rt::GameObject& o = uiObject(name, nullptr, pos, size);
        o.addComponent<rt::Image>().raycastTarget = false;
        o.addComponent<rt::BoxCollider2D>().size = size;
        o.transform().setLocalEulerAngles({0, 0, angle});
        return o;
    }
    template <class H>
    H& item(const std::string& name, rt::Vec2 pos, rt::Transform* parent = nullptr) {
        rt::GameObject& o = uiObject(name, parent, pos, {120, 120});
        o.addComponent<rt::Image>();
        rt::GameObject& picture = uiObject("Picture", &o.transform(), {0, 0}, {100, 100});
        picture.addComponent<rt::Image>().raycastTarget = false;
        return o.addComponent<H>();
    }
    // Presses at from, moves in steps to to, and releases there (or cancels).
    void dragTo(rt::Vec2 from, rt::Vec2 to, bool cancel = false) {
        engine().events().queue({rt::PointerAction::Down, screenOf(from)});
        step();
        for (int i = 1; i <= 4; ++i) {
            engine().events().queue({rt::PointerAction::Move, screenOf(from + (to - from) * (i / 4.0f))});
            step();
        }
        engine().events().queue({cancel ? rt::PointerAction::Cancel : rt::PointerAction::Up, screenOf(to)});
        step();
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : played("AudioManager#1")) out.push_back(e.clip);
        return out;
    }
    // The last completed activity in the journal of the data folder.
    JournalEvent lastCompletion() {
        JournalContents c;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), c, error)) << error;
        for (auto it = c.events.rbegin(); it != c.events.rend(); ++it)
            if (it->kind == "activity_completed") return *it;
        ADD_FAILURE() << "no activity_completed row in the journal";
        return {};
    }
    rt::Vec2 canvasPosOf(const rt::Component& c) { return c.transform().position().xy() * 100.0f; }
    void openScene(const std::string& name, bool fap = true, int lesson = 1) {
        startLesson(card(fap, lesson, {name}));
        auto* am = AudioManager::instance.get();
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        engine().audio().clearPlayLog();
    }
};

// Each case drops an item keyed (index 1, name "Kamay") on one spot of a field of targets.
TEST_F(DragTest, DropTestJudgesTheHitsUnderTheReleasePoint) {
    struct Case {
        const char* scene;     // binds by name in "Csp1_DragToFields" (with its controller)
        rt::Vec2 drop;
        bool passes;
        const char* target;    // the target that takes the item ("" when none)
        bool logsNoPair;
    };
    const Case cases[] = {
        // A target rotated 45 degrees: its corner region off the diamond misses, its centre line hits.
        {"Fap1_DragToFields", {-400 + 95, 95}, false, "", false},
        {"Fap1_DragToFields", {-400 + 130, 0}, true, "Rotated", false},
        // Two fitting targets overlap: only the topmost (the later sibling) takes it.
        {"Fap1_DragToFields", {60, 0}, true, "Upper", false},
        // A decoration without a marker over a fitting target: logged, and still a passed drop.
        {"Fap1_DragToFields", {420, 0}, true, "UnderDecoration", true},
        // Index 1 does not fit the index-0 target; by name it does ("  kamay " against "Kamay").
        {"Fap1_DragToFields", {0, -300}, false, "", false},
        {"Csp1_DragToFields", {0, -300}, true, "Named", false},
        // Empty space and a bare decoration.
        {"Fap1_DragToFields", {-700, 300}, false, "", false},
        {"Fap1_DragToFields", {700, 300}, false, "", true},
    };
    for (const Case& c : cases) {
        openScene(c.scene);
        const std::string where = std::string(c.scene) + " drop at " + std::to_string(c.drop.x) + "," + std::to_string(c.drop.y);
        rt::GameObject& controllerObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& fields = controllerObject.addComponent<DragToFieldsBodyPartsScene>();
        fields.partsName = {};
        auto pair = [&](rt::GameObject& o, int index, const std::string& name) -> DraggingPair& {
            auto& p = o.addComponent<DraggingPair>();
            p.pairIndex = index;
            p.pairName = name;
            return p;
        };
        auto& rotated = pair(target("Rotated", {-400, 0}, {200, 200}, 45), 1, "kamay");
        auto& lower = pair(target("Lower", {0, 0}, {200, 200}), 1, "kamay");
        auto& upper = pair(target("Upper", {100, 0}, {200, 200}), 1, "kamay");
        auto& under = pair(target("UnderDecoration", {420, 0}, {200, 200}), 1, "kamay");
        target("Decoration", {420, 0}, {100, 100});
        auto& named = pair(target("Named", {0, -300}, {200, 150}), 0, "  kamay ");
        target("BareDecoration", {700, 300}, {100, 100});
        auto& h = item<DraggingHandler>("Item", {-700, -300});
        h.SetHandlerIndex(1);
        h.SetHandlerName("Kamay");
        step();
        rt::LogCapture logs;
        dragTo({-700, -300}, c.drop);
        EXPECT_EQ(logs.contains("No Dragging Pair Component"), c.logsNoPair) << where;
        EXPECT_EQ(h.enabled(), !c.passes) << where;
        const std::string took = h.target() ? h.target()->name() : "";
        EXPECT_EQ(took, c.target) << where;
        if (c.passes) {
            rt::Vec2 expected = canvasPosOf(h.target()->transform());
            EXPECT_NEAR(canvasPosOf(h).x, expected.x, 0.01) << where;
            EXPECT_NEAR(canvasPosOf(h).y, expected.y, 0.01) << where;
            EXPECT_EQ(sounds(), std::vector<std::string>{"right"}) << where;
        } else {
            EXPECT_NEAR(canvasPosOf(h).x, -700, 0.01) << where;
            EXPECT_NEAR(canvasPosOf(h).y, -300, 0.01) << where;
            EXPECT_EQ(sounds(), std::vector<std::string>{"wrong"}) << where;
        }
        // Only the target that took the item is marked; the counted drop reaches the controller once.
        for (DraggingPair* p : {&rotated, &lower, &upper, &under, &named})
            EXPECT_EQ(p->isCorrect, p->gameObject().name() == took) << where << " " << p->gameObject().name();
        EXPECT_EQ(fields.correctAnswers, std::string(c.scene) == "Csp1_DragToFields" && c.passes ? 1 : 0) << where;
        gm().LoadScene(1);
        settle();
    }
}

// A handler tells the controller of the object the scene names, matching as the scene says, in a scene
// of any name and over its scene name's row; without one, the controller its scene's name gives (by
// name for the body parts), and none in a scene the table does not name. An object that carries no
// drag controller is logged.
TEST_F(DragTest, AHandlerTellsTheControllerTheSceneNamesElseTheOneOfItsSceneName) {
    struct Case {
        const char* scene;
        bool named, byName;
        bool told, matchesByName;
    };
    const Case cases[] = {
        {"Csp1_DragToFields", false, false, true, true},   // the table's row
        {"PartsAgain", false, false, false, false},         // no row: nobody is told, by index
        {"PartsAgain", true, true, true, true},              // named in the scene, by name
        {"Csp1_DragToFields", true, false, true, false},     // named by index over the row's by name
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.scene) + (c.named ? " named" : "");
        openScene(c.scene);
        rt::GameObject& controllerObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& fields = controllerObject.addComponent<DragToFieldsBodyPartsScene>();
        fields.partsName = {};
        auto& named = target("Named", {0, -300}, {200, 150}).addComponent<DraggingPair>();
        named.pairIndex = 0;
        named.pairName = "kamay";
        auto& h = item<DraggingHandler>("Item", {-700, -300});
        h.SetHandlerIndex(1);
        h.SetHandlerName("Kamay");
        if (c.named) {
            h.controllerObject = &controllerObject;
            h.matchByName = c.byName;
        }
        step();
        EXPECT_EQ(h.controller() != nullptr, c.told) << what;
        EXPECT_EQ(h.matchesByName(), c.matchesByName) << what;
        dragTo({-700, -300}, {0, -300});
        EXPECT_EQ(named.isCorrect, c.matchesByName) << what;
        EXPECT_EQ(fields.correctAnswers, c.told && c.matchesByName ? 1 : 0) << what;
        gm().LoadScene(1);
        settle();
    }
    openScene("PartsAgain");
    rt::GameObject& plain = uiObject("Plain", nullptr, {0, 0}, {1, 1});
    item<DraggingHandler>("Item", {-700, -300}).controllerObject = &plain;
    rt::LogCapture logs;
    step();
    EXPECT_TRUE(logs.contains("carries no drag controller"));
}

TEST_F(DragTest, ADraggedItemIsLiftedAboveThePlayingFieldAndPutBackAfter) {
    openScene("DragToBasketGame");
    rt::GameObject& cards = uiObject("Cards", nullptr, {0, -300}, {800, 200});
    auto& first = item<DragToBasketHandler>("First", {-200, 0}, &cards.transform());
    item<DragToBasketHandler>("Second", {200, 0}, &cards.transform());
    rt::GameObject& over = uiObject("Over", nullptr, {0, 300}, {300, 300});  // drawn after the cards
    over.addComponent<rt::Image>();
    step();
    engine().events().queue({rt::PointerAction::Down, screenOf({-200, -300})});
    step();
    engine().events().queue({rt::PointerAction::Move, screenOf({-50, 300})});
    step();
    // Under the pointer exactly, and the last thing the canvas draws.
    EXPECT_NEAR(canvasPosOf(first).x, -50, 0.01);
    EXPECT_NEAR(canvasPosOf(first).y, 300, 0.01);
    EXPECT_EQ(first.transform().parent(), &canvas().transform());
    EXPECT_EQ(first.transform().siblingIndex(), static_cast<int>(canvas().transform().childCount()) - 1);
    engine().events().queue({rt::PointerAction::Up, screenOf({-50, 300})});
    step();
    EXPECT_EQ(first.transform().parent(), &cards.transform());
    EXPECT_EQ(first.transform().siblingIndex(), 1);
    EXPECT_NEAR(canvasPosOf(first).x, -200, 0.01);
    EXPECT_NEAR(canvasPosOf(first).y, -300, 0.01);
}

// A cancelled press, a release outside the canvas and an item disabled mid-drag all send the item
// back to its start, count nothing and play nothing.
TEST_F(DragTest, InterruptedDragsSendTheItemBack) {
    for (int kind = 0; kind < 3; ++kind) {
        openScene("DragToBasketGame");
        rt::GameObject& gmObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& basket = gmObject.addComponent<DragToBasketGM>();
        target("Basket", {400, 0}, {300, 300}).setTag("Basket");
        auto& h = item<DragToBasketHandler>("Card", {-400, 0});
        h.dragToBasketGM = &basket;
        step();
        h.SetHandlerName("apple");
        rt::LogCapture logs;
        if (kind == 0) {
            dragTo({-400, 0}, {400, 0}, true);
        } else if (kind == 1) {
            // Out beyond the canvas's right side, past the basket.
            dragTo({-400, 0}, {1200, 0});
            EXPECT_TRUE(logs.contains("released outside the canvas")) << kind;
        } else {
            engine().events().queue({rt::PointerAction::Down, screenOf({-400, 0})});
            engine().events().queue({rt::PointerAction::Move, screenOf({400, 0})});
            step();
            h.setEnabled(false);
            engine().events().queue({rt::PointerAction::Up, screenOf({400, 0})});
            step();
        }
        EXPECT_NEAR(canvasPosOf(h).x, -400, 0.01) << kind;
        EXPECT_NEAR(canvasPosOf(h).y, 0, 0.01) << kind;
        EXPECT_EQ(basket.score, 0) << kind;
        EXPECT_TRUE(sounds().empty()) << kind;
        gm().LoadScene(1);
        settle();
    }
}

// The basket on both tracks: names are compared in the track's language, exactly; a distractor jumps
// back; the end panel shows when the answers are in. A record with fewer pictures than cards hides
// the extra card and still completes.
TEST_F(DragTest, BasketPlaysARecordToItsEnd) {
    struct Case {
        bool fap;
        int cards;
        const char* slot;
    };
    for (const Case& c : {Case{true, 3, "FAP8_1"}, Case{false, 3, "CSP13_1"}, Case{true, 4, "FAP609"}}) {
        const std::string where = c.slot + std::string(" with ") + std::to_string(c.cards) + " cards";
        openScene("DragToBasketGame", c.fap, c.fap ? (c.cards == 3 ? 8 : 77) : 13);
        endPanel({}, {});
        rt::GameObject& gmObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& basket = gmObject.addComponent<DragToBasketGM>();
        basket.questionLabel = &label("Question", nullptr);
        auto* r = record<ScriptableDragToTheBasketChoices>("basket/" + std::string(c.slot));
        r->question = "Which are fruits?";
        // "Mansanas" only in Filipino, "Apple" only in English; "saging" never matches "Saging".
        r->scriptableImageAssets = {thing("Apple", "Mansanas"), thing("Banana", "saging"), thing("Dog", "Aso")};
        r->answers = c.fap ? std::vector<std::string>{"Apple", "Banana"} : std::vector<std::string>{"Mansanas"};
        for (auto* slot : {&basket.slotData.list("FAP8_1"), &basket.slotData.list("CSP13_1"), &basket.slotData.list("FAP609")}) *slot = {r};
        target("Basket", {0, 300}, {400, 250}).setTag("Basket");
        for (int i = 0; i < c.cards; ++i) {
            auto& h = item<DragToBasketHandler>("Card" + std::to_string(i), {-450.0f + 300 * i, -250});
            h.dragToBasketGM = &basket;
            basket.basketChoices.push_back(&h);
        }
        rt::LogCapture logs;
        step();
        EXPECT_EQ(basket.questionLabel->text(), "Which are fruits?") << where;
        EXPECT_FALSE(basket.next()->activeSelf()) << where;
        const int answers = c.fap ? 2 : 1;
        EXPECT_EQ(basket.answersToPlace(), answers) << where;
        EXPECT_EQ(logs.containsError("has no picture for card 4 of 4"), c.cards == 4) << where;
        // Wrong drops first: every distractor jumps back with the wrong sound.
        int wrong = 0;
        for (auto& card : basket.basketChoices) {
            if (!card->gameObject().activeSelf() || !card->handlerName.empty()) continue;
            const rt::Vec2 from = canvasPosOf(*card);
            dragTo(from, {0, 300});
            ++wrong;
            EXPECT_TRUE(card->enabled()) << where;
            EXPECT_NEAR(canvasPosOf(*card).x, from.x, 0.01) << where;
        }
        EXPECT_EQ(wrong, c.fap ? 1 : 2) << where;
        EXPECT_EQ(basket.score, 0) << where;
        int placed = 0;
        for (auto& card : basket.basketChoices) {
            if (card->handlerName.empty()) continue;
            dragTo(canvasPosOf(*card), {0, 300});
            ++placed;
            EXPECT_FALSE(card->enabled()) << where;
            EXPECT_FALSE(card->transform().child(0)->gameObject().getComponent<rt::Image>()->enabled()) << where;
            EXPECT_EQ(basket.next()->activeSelf(), placed == answers) << where;
        }
        EXPECT_EQ(placed, answers) << where;
        EXPECT_EQ(basket.score, answers) << where;
        std::vector<std::string> expected(static_cast<std::size_t>(wrong), "wrong");
        expected.insert(expected.end(), static_cast<std::size_t>(answers), "right");
        EXPECT_EQ(sounds(), expected) << where;
        const JournalEvent done = lastCompletion();
        EXPECT_EQ(done.scene, "DragToBasketGame") << where;
        EXPECT_EQ(done.slot, c.slot) << where;
        EXPECT_EQ(done.wrongAnswers, wrong) << where;
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(DragTest, ColumnsSortThreeCardsIntoATheRestIntoBAndEnd) {
    for (int columnB : {3, 1}) {
        const std::string where = std::to_string(columnB) + " pictures for column B";
        openScene("DragToColumnsGame", false, 16);
        endPanel({}, {});
        rt::GameObject& gmObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& columns = gmObject.addComponent<DragToColumns>();
        columns.leftColumnText = &label("HeadingA", nullptr, "A?");
        columns.rightColumnText = &label("HeadingB", nullptr, "B?");
        auto* r = record<ScriptableDragToColumnsChoices>("columns/" + std::to_string(columnB));
        r->questions = {"Prutas", "Hayop"};
        r->assetsColumnA = {thing("Apple", "Mansanas"), thing("Banana", "Saging"), thing("Mango", "Mangga")};
        for (int i = 0; i < columnB; ++i) r->assetsColumnB.push_back(thing("Animal" + std::to_string(i), "Hayop"));
        columns.slotData.list("CSP16_2Pool") = {r};
        for (int k = 0; k < 2; ++k) {
            rt::GameObject& column = target(k ? "ColumnB" : "ColumnA", {k ? 450.0f : -450.0f, 250}, {700, 300});
            column.addComponent<DragToColumnPair>().pairIndex = k;
            uiObject("Heading", &column.transform(), {0, 120}, {600, 60});
            uiObject("Holder", &column.transform(), {0, -30}, {600, 200});
        }
        for (int i = 0; i < 6; ++i) {
            // The picture sits on the card's first child's first child.
            rt::GameObject& o = uiObject("Card" + std::to_string(i), nullptr, {-750.0f + 300 * i, -300}, {150, 150});
            o.addComponent<rt::Image>();
            rt::GameObject& frame = uiObject("Frame", &o.transform(), {0, 0}, {140, 140});
            uiObject("Picture", &frame.transform(), {0, 0}, {120, 120}).addComponent<rt::Image>().raycastTarget = false;
            auto& h = o.addComponent<DragToColumnHandler>();
            h.dragToColumns = &columns;
            columns.choicesHandlers.push_back(&h);
        }
        rt::LogCapture logs;
        step();
        EXPECT_EQ(columns.leftColumnText->text(), "Prutas") << where;
        EXPECT_EQ(columns.rightColumnText->text(), "Hayop") << where;
        EXPECT_EQ(columns.cardsToSort(), 3 + columnB) << where;
        EXPECT_EQ(logs.containsError("for column B; a card is hidden"), columnB < 3) << where;
        int a = 0;
        for (std::size_t i = 0; i < columns.choicesHandlers.size(); ++i) {
            DragToColumnHandler& h = *columns.choicesHandlers[i];
            if (!h.gameObject().activeSelf()) continue;  // a hidden card keeps no key
            EXPECT_EQ(h.handlerIndex, i < 3 ? 0 : 1) << where;
            a += h.handlerName == "ColumnA";
        }
        EXPECT_EQ(a, 3) << where;
        // Each card to the wrong column first, then to its own.
        int sorted = 0;
        for (auto& ref : columns.choicesHandlers) {
            DragToColumnHandler& h = *ref;
            if (!h.gameObject().activeSelf()) continue;
            const rt::Vec2 from = canvasPosOf(h);
            const float own = h.handlerIndex ? 450.0f : -450.0f;
            dragTo(from, {-own, 250});
            EXPECT_TRUE(h.enabled()) << where;
            EXPECT_NEAR(canvasPosOf(h).x, from.x, 0.01) << where;
            dragTo(from, {own, 250});
            ++sorted;
            EXPECT_FALSE(h.enabled()) << where;
            EXPECT_EQ(h.transform().parent()->gameObject().name(), "Holder") << where;
            EXPECT_EQ(h.transform().parent()->parent()->gameObject().name(), h.handlerIndex ? "ColumnB" : "ColumnA") << where;
            EXPECT_EQ(columns.next()->activeSelf(), sorted == 3 + columnB) << where;
        }
        EXPECT_EQ(columns.score, 3 + columnB) << where;
        const JournalEvent done = lastCompletion();
        EXPECT_EQ(done.scene, "DragToColumnsGame") << where;
        EXPECT_EQ(done.slot, "CSP16_2Pool") << where;
        EXPECT_EQ(done.wrongAnswers, 3 + columnB) << where;  // each card once on the other column
        gm().LoadScene(1);
        settle();
    }
}

// The body-part cards: names shuffled onto the cards and shown in the track's language, matched by
// name; a placed card says its name. More cards than names hides the extra one; a part whose record
// lacks the language's name, and a part without a record, show the key; the activity still ends and
// is journaled with its wrong drops. Csp1_1_SharePlay binds the same way.
TEST_F(DragTest, BodyPartCardsSnapOntoTheirFieldsByName) {
    struct Case {
        const char* scene;
        bool fap;
        std::map<std::string, std::string> shown;  // key -> the card's text
    };
    const Case cases[] = {
        {"Csp1_DragToFields", false, {{"Kamay", "kamay"}, {"Ilong", "Ilong"}, {"Paa", "Paa"}}},
        {"Csp1_1_SharePlay", false, {{"Kamay", "kamay"}, {"Ilong", "Ilong"}, {"Paa", "Paa"}}},
        {"Csp1_DragToFields", true, {{"Kamay", "Hand"}, {"Ilong", "Ilong"}, {"Paa", "Paa"}}},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.scene) + (c.fap ? " FAP" : " CSP");
        openScene(c.scene, c.fap, 1);
        endPanel({}, {});
        rt::GameObject& gmObject = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& fields = gmObject.addComponent<DragToFieldsBodyPartsScene>();
        fields.partsName = {"Kamay", "Ilong", "Paa"};
        auto* nose = record<ScriptableImageAssets>("things/body/nose");
        nose->objectName = {"Ilong"};  // one name only: none for Filipino
        fields.scriptableImageAssets = {thing("Hand", "kamay "), nose};
        const std::vector<std::string> fieldNames = {"ilong ", "PAA", "kamay"};
        for (std::size_t k = 0; k < fieldNames.size(); ++k) {
            rt::GameObject& f = target("Field" + std::to_string(k), {-400.0f + 400 * k, 250}, {250, 120});
            f.addComponent<DraggingPair>().pairName = fieldNames[k];
        }
        for (int i = 0; i < 4; ++i) {
            rt::GameObject& o = uiObject("Card" + std::to_string(i), nullptr, {-600.0f + 400 * i, -300}, {200, 90});
            o.addComponent<rt::Image>();
            o.addComponent<DraggingHandler>();
            rt::Text& l = label("Label", &o.transform());
            l.raycastTarget = false;
            fields.choices.push_back(&l);
        }
        rt::LogCapture logs;
        step();
        EXPECT_TRUE(logs.containsError("no part name for card 4 of 4")) << where;
        EXPECT_TRUE(logs.containsError("no picture record is named \"Paa\"")) << where;
        EXPECT_EQ(logs.containsError("Record \"things/body/nose\": objectName has no entry 1"), !c.fap) << where;
        EXPECT_FALSE(fields.choices[3]->transform().parent()->gameObject().activeSelf()) << where;
        EXPECT_EQ(fields.cardsToPlace(), 3) << where;
        engine().audio().clearPlayLog();
        for (int i = 0; i < 3; ++i) {
            const rt::Text& label = *fields.choices[static_cast<std::size_t>(i)];
            auto* h = label.transform().parent()->gameObject().getComponent<DraggingHandler>();
            EXPECT_EQ(label.text(), c.shown.at(h->handlerName)) << where;
            std::size_t own = 0;
            for (std::size_t k = 0; k < fieldNames.size(); ++k)
                if (rt::utf8::sameWord(fieldNames[k], h->handlerName)) own = k;
            const std::size_t other = (own + 1) % fieldNames.size();
            const rt::Vec2 from = canvasPosOf(*h);
            dragTo(from, {-400.0f + 400 * other, 250});
            EXPECT_TRUE(h->enabled()) << where;
            dragTo(from, {-400.0f + 400 * own, 250});
            EXPECT_FALSE(h->enabled()) << where;
            EXPECT_NEAR(canvasPosOf(*h).x, -400.0f + 400 * own, 0.01) << where;
            EXPECT_EQ(fields.next()->activeSelf(), i == 2) << where;
            // The hand says its name once the right-answer sound is over; the others have no voice.
            const double placed = now();
            advance(0.5);
            const auto said = played("AudioManager#2");
            if (h->handlerName == "Kamay") {
                ASSERT_EQ(said.size(), 1u) << where;
                EXPECT_EQ(said[0].clip, c.fap ? "en/Hand" : "fil/kamay ") << where;
                EXPECT_GE(said[0].time, placed + 0.3 - 1e-6) << where;
            } else {
                EXPECT_TRUE(said.empty()) << where << " " << h->handlerName;
            }
            engine().audio().clearPlayLog();
        }
        EXPECT_EQ(fields.correctAnswers, 3) << where;
        EXPECT_EQ(fields.wrongDrops(), 3) << where;
        const JournalEvent done = lastCompletion();
        EXPECT_EQ(done.scene, c.scene) << where;
        EXPECT_EQ(done.slot, "") << where;  // the scene has no content slots
        EXPECT_EQ(done.wrongAnswers, 3) << where;
        gm().LoadScene(1);
        settle();
    }
}

TEST(DragSlotTables, AreSound) {
    EXPECT_EQ(DragToBasketGM::Slots::mistakeIn(DragToBasketGM::slots().rows()), "");
    EXPECT_EQ(DragToColumns::Slots::mistakeIn(DragToColumns::slots().rows()), "");
}

}  // namespace
}  // namespace dalawa::testing
