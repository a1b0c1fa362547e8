// The two organize activities in a running app: the slot tables, a record laid out and played card
// by card through the real input path, the pause before the next record on the virtual clock, the
// end of the visit (journaled, counted), the name keys, and the content at its limits.
#include <algorithm>
#include <string>
#include <vector>

#include "../../shell/ActivityScene.h"
#include "activities/drag/OrganizeTheItemsGM.h"
#include "activities/drag/OrganizeTheWordsGM.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"
#include "platform/Utf8.h"

namespace dalawa::testing {
namespace {

constexpr const char* kItems = "OrganizeTheItemsGame";
constexpr const char* kWords = "OrganizeTheWordsGame";

rt::Vec2 slotPos(std::size_t k) { return {-450.0f + 300 * static_cast<float>(k), 200}; }
rt::Vec2 cardHome(std::size_t i) { return {-450.0f + 300 * static_cast<float>(i), -250}; }

class OrganizeTest : public ActivityFixture {
protected:
    void openScene(const std::string& scene, bool fap, int lesson, int visits = 1) {
        startLesson(card(fap, lesson, std::vector<std::string>(static_cast<std::size_t>(visits), scene)));
        prepareScene();
    }
    // After each scene load: the end panel and the answer sounds.
    void prepareScene() {
        endPanel({}, {});
        auto* am = AudioManager::instance.get();
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        engine().audio().clearPlayLog();
    }

    // A row of slots with colliders (collider-less when asked) and a row of cards below them; a card's
    // own picture is its plate, its face (picture or label) sits on its first child's first child.
    template <class Pair>
    std::vector<rt::Ref<Pair>> slotRow(int n, bool colliders = true) {
        std::vector<rt::Ref<Pair>> out;
        for (int k = 0; k < n; ++k) {
            rt::GameObject& o = uiObject("Slot" + std::to_string(k + 1), nullptr, slotPos(static_cast<std::size_t>(k)), {220, 220});
            o.addComponent<rt::Image>().raycastTarget = false;
            if (colliders) o.addComponent<rt::BoxCollider2D>().size = {220, 220};
            out.push_back(&o.addComponent<Pair>());
        }
        return out;
    }
    template <class Handler>
    Handler& cardAt(int i, bool textFace, bool withFace = true) {
        rt::GameObject& o = uiObject("Card" + std::to_string(i + 1), nullptr, cardHome(static_cast<std::size_t>(i)), {160, 160});
        o.addComponent<rt::Image>();
        if (withFace) {
            rt::GameObject& face = uiObject("Face", &o.transform(), {0, 0}, {150, 150});
            rt::GameObject& content = uiObject(textFace ? "Label" : "Picture", &face.transform(), {0, 0}, {140, 140});
            if (textFace) content.addComponent<rt::Text>().raycastTarget = false;
            else content.addComponent<rt::Image>().raycastTarget = false;
        }
        return o.addComponent<Handler>();
    }
    OrganizeTheItemsGM& itemsField(int cards, int slots, bool faces = true, bool colliders = true) {
        auto& game = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<OrganizeTheItemsGM>();
        game.pairHandlers = slotRow<OrganizeItemsPair>(slots, colliders);
        for (int i = 0; i < cards; ++i) {
            auto& h = cardAt<OrganizeItemsHandler>(i, false, faces);
            h.organizeTheItemsGM = &game;
            game.choicesHandlers.push_back(&h);
        }
        return game;
    }
    OrganizeTheWordsGM& wordsField(int cards, int slots) {
        auto& game = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<OrganizeTheWordsGM>();
        game.wordsPair = slotRow<OrganizeWordsPair>(slots);
        for (int i = 0; i < cards; ++i) {
            auto& h = cardAt<OrganizeWordsHandler>(i, true);
            h.organizeTheWordsGM = &game;
            game.wordsHandler.push_back(&h);
        }
        return game;
    }
    const ScriptableOrganizeTheItemsChoices* pictures(const std::string& id, std::vector<const ScriptableImageAssets*> in) {
        auto* r = record<ScriptableOrganizeTheItemsChoices>("order/" + id);
        r->scriptableImageAssets = std::move(in);
        return r;
    }
    const ScriptableOrganizeTheWordsChoices* sentence(const std::string& id, std::vector<std::string> words) {
        auto* r = record<ScriptableOrganizeTheWordsChoices>("sentences/" + id);
        r->properSequence = std::move(words);
        return r;
    }
    std::vector<const ScriptableImageAssets*> things(const std::vector<std::string>& names) {
        std::vector<const ScriptableImageAssets*> out;
        for (const auto& n : names) out.push_back(thing(n, n + "-fil"));
        return out;
    }

    void dragTo(rt::Vec2 from, rt::Vec2 to) {
        engine().events().queue({rt::PointerAction::Down, screenOf(from)});
        step();
        for (int i = 1; i <= 4; ++i) {
            engine().events().queue({rt::PointerAction::Move, screenOf(from + (to - from) * (i / 4.0f))});
            step();
        }
        engine().events().queue({rt::PointerAction::Up, screenOf(to)});
        step();
    }
    rt::Vec2 canvasPosOf(const rt::Component& c) { return c.transform().position().xy() * 100.0f; }
    // The first card in play keyed `key` (ignoring case and blanks).
    template <class List>
    OrganizeHandler& keyed(const List& cards, const std::string& key) {
        for (const auto& c : cards)
            if (c && c->enabled() && c->gameObject().activeSelf() && rt::utf8::sameWord(c->handlerName, key)) return *c;
        ADD_FAILURE() << "no card in play is keyed " << key;
        return *cards.front();
    }
    // Drags that card onto slot k.
    template <class List>
    OrganizeHandler& dropKeyed(const List& cards, const std::string& key, std::size_t k) {
        OrganizeHandler& card = keyed(cards, key);
        dragTo(canvasPosOf(card), slotPos(k));
        return card;
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : played("AudioManager#1")) out.push_back(e.clip);
        return out;
    }
    template <class List>
    int active(const List& list) {
        int n = 0;
        for (const auto& o : list) n += o && o->gameObject().activeSelf();
        return n;
    }
    // "scene wrong=N slot=S" for each activity_completed row of the journal.
    std::vector<std::string> completions() {
        JournalContents c;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), c, error)) << error;
        std::vector<std::string> out;
        for (const auto& e : c.events)
            if (e.kind == "activity_completed")
                out.push_back(e.scene + " wrong=" + std::to_string(e.wrongAnswers.value_or(-1)) + " slot=" + e.slot);
        return out;
    }
    static std::string spriteOf(const OrganizeHandler& card) {
        const auto* image = card.transform().child(0)->child(0)->gameObject().getComponent<rt::Image>();
        return image->sprite ? image->sprite->id : "";
    }
};

TEST(OrganizeSlotTables, ChooseBySlotTrackLessonAndVisit) {
    EXPECT_EQ(OrganizeTheItemsGM::Slots::mistakeIn(OrganizeTheItemsGM::slots().rows()), "");
    EXPECT_EQ(OrganizeTheWordsGM::Slots::mistakeIn(OrganizeTheWordsGM::slots().rows()), "");
    struct Case {
        bool words;
        Track track;
        int lesson, visit;
        const char* slot;  // "" when none is chosen
        bool cesp;
    };
    const Case cases[] = {
        {false, Track::FAP, 33, 0, "FAP33_3_AssetPool", false},
        {false, Track::FAP, 33, 4, "FAP33_3_AssetPool", false},
        {false, Track::FAP, 37, 0, "FAP37_1_AssetPool", false},
        {false, Track::FAP, 37, 1, "FAP37_3_AssetPool", false},
        {false, Track::FAP, 37, 2, "FAP37_5_AssetPool", false},
        {false, Track::FAP, 37, 3, "", false},
        {false, Track::FAP, 44, 1, "FAP44_4_AssetPool", false},
        {false, Track::FAP, 628, 0, "", false},
        {false, Track::FAP, 5, 0, "", false},
        {false, Track::CSP, 5, 0, "CSP5_AssetPool", false},
        {false, Track::CSP, 6, 2, "CSP6_AssetPool", false},
        {false, Track::CSP, 7, 0, "CSP7_AssetPool", false},
        {false, Track::CSP, 25, 0, "CSP25_2_AssetPool", false},
        {false, Track::CSP, 33, 0, "CSP7_AssetPool", true},
        {true, Track::FAP, 22, 0, "assetPoolFap22_2", false},
        {true, Track::FAP, 22, 1, "assetPoolFap22_3", false},
        {true, Track::FAP, 22, 2, "", false},
        {true, Track::FAP, 26, 3, "assetPoolFap26_1", false},
        {true, Track::FAP, 42, 0, "assetPoolFap42_2", false},
        {true, Track::FAP, 703, 0, "assetPoolFap7c", false},
        {true, Track::FAP, 704, 0, "assetPoolFap7d", false},
        {true, Track::FAP, 21, 0, "assetPoolFap21", false},
        {true, Track::FAP, 37, 0, "assetPoolFap21", false},
        {true, Track::CSP, 22, 0, "assetPoolFap21", false},
        {true, Track::CSP, 5, 1, "assetPoolFap21", false},
    };
    for (const Case& c : cases) {
        ActivityContext at;
        at.track = c.track;
        at.lesson = c.lesson;
        at.visit = c.visit;
        std::string slot;
        const char* log = nullptr;
        if (c.words) {
            if (const auto* row = OrganizeTheWordsGM::slots().rowFor(at)) slot = row->name, log = row->log;
        } else if (const auto* row = OrganizeTheItemsGM::slots().rowFor(at)) {
            slot = row->name;
            log = row->log;
        }
        const std::string where = std::string(c.words ? "words " : "items ") + (c.track == Track::FAP ? "FAP" : "CSP") +
                                  std::to_string(c.lesson) + " visit " + std::to_string(c.visit);
        EXPECT_EQ(slot, c.slot) << where;
        EXPECT_EQ(log != nullptr && std::string(log) == "CESP", c.cesp) << where;
    }
}

// Two records of pictures on the CSP track: a wrong drop first, each card onto its slot, the pause
// before the second record on the virtual clock, and the end of the visit, journaled and counted.
TEST_F(OrganizeTest, PicturesArePlacedRecordAfterRecord) {
    openScene(kItems, false, 5);
    auto& game = itemsField(4, 4);
    const auto* plant = pictures("plant", things({"seed", "seedling", "herb", "flower"}));
    const auto* day = pictures("day", things({"sunrise", "breakfast", "school", "bed"}));
    game.slotData.list("CSP5_AssetPool") = {plant, day};
    step();
    ASSERT_NE(game.next(), nullptr);
    EXPECT_FALSE(game.next()->activeSelf());
    EXPECT_EQ(game.cardsToPlace(), 4);
    std::vector<const ScriptableOrganizeTheItemsChoices*> seen;
    for (int round = 0; round < 2; ++round) {
        const auto* r = game.currentLoaded;
        ASSERT_NE(r, nullptr);
        seen.push_back(r);
        // Slot k is keyed by entry k; each card shows the picture of the entry it is keyed by.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(game.pairHandlers[k]->pairName, r->scriptableImageAssets[k]->name());
        for (const auto& c : game.choicesHandlers)
            EXPECT_EQ(spriteOf(*c), "pictures/" + c->handlerName) << c->gameObject().name();

        const std::string first = r->scriptableImageAssets[0]->name(), second = r->scriptableImageAssets[1]->name();
        OrganizeHandler& placed = dropKeyed(game.choicesHandlers, first, 0);
        EXPECT_FALSE(placed.enabled());
        EXPECT_EQ(placed.gameObject().getComponent<rt::Image>()->color, OrganizeHandler::kPlacedTint);
        EXPECT_NEAR(canvasPosOf(placed).x, slotPos(0).x, 0.01);
        EXPECT_NEAR(canvasPosOf(placed).y, slotPos(0).y, 0.01);
        // A wrong drop onto the filled slot: the card jumps back, the placed one stays.
        OrganizeHandler& wrong = keyed(game.choicesHandlers, second);
        const rt::Vec2 from = canvasPosOf(wrong);
        dragTo(from, slotPos(0));
        EXPECT_TRUE(wrong.enabled());
        EXPECT_NEAR(canvasPosOf(wrong).x, from.x, 0.01);
        EXPECT_NEAR(canvasPosOf(wrong).y, from.y, 0.01);
        EXPECT_NEAR(canvasPosOf(placed).x, slotPos(0).x, 0.01);
        EXPECT_EQ(game.score, 1);
        EXPECT_EQ(game.wrongDrops(), round + 1);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"right", "wrong"}));
        for (std::size_t k = 1; k < 4; ++k) dropKeyed(game.choicesHandlers, r->scriptableImageAssets[k]->name(), k);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"right", "wrong", "right", "right", "right"}));
        engine().audio().clearPlayLog();
        EXPECT_EQ(game.currentPoolIndex, round + 1);
        EXPECT_EQ(game.score, 0);
        if (round == 1) break;
        // Every card placed, green and out of play until the next record, 2 seconds later.
        EXPECT_FALSE(game.next()->activeSelf());
        const double placedAt = now();
        const double nextAt = timeWhen([&] { return game.currentLoaded != r; }, 5);
        EXPECT_NEAR(nextAt - placedAt, OrganizeGame::kNextRecordDelay, 1.0 / 60 + 1e-9);
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& c = game.choicesHandlers[i];
            EXPECT_TRUE(c->enabled());
            EXPECT_EQ(c->gameObject().getComponent<rt::Image>()->color, rt::Color::white());
        }
        // Back where they stood, whichever card they are now.
        std::vector<float> xs;
        for (const auto& c : game.choicesHandlers) xs.push_back(canvasPosOf(*c).x);
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], cardHome(i).x, 0.01);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_TRUE(game.next()->activeSelf());
    // Laid out again after the end (the operation is bindable), the visit is neither journaled nor
    // counted twice.
    game.SetupGame();
    EXPECT_EQ(gm().GetRepeatableDict()[kItems], 1);
    EXPECT_EQ(completions(), std::vector<std::string>{std::string(kItems) + " wrong=2 slot=CSP5_AssetPool"});
}

// A word that occurs twice fits both of its slots, whatever its case; so do two picture records
// whose names differ only in case. The label on the card shows the word.
TEST_F(OrganizeTest, TwinKeysFitEachOthersSlots) {
    openScene(kWords, true, 22);
    auto& words = wordsField(4, 4);
    words.slotData.list("assetPoolFap22_2") = {sentence("twice", {"The", "cat", "saw", " the"})};
    step();
    EXPECT_EQ(words.properSequence, (std::vector<std::string>{"The", "cat", "saw", " the"}));
    for (const auto& c : words.wordsHandler)
        EXPECT_EQ(c->transform().child(0)->child(0)->gameObject().getComponent<rt::Text>()->text(), c->handlerName);
    // Entry 3 (" the") onto slot 0 ("The"), and entry 0 onto slot 3.
    OrganizeHandler* low = nullptr;
    for (const auto& c : words.wordsHandler)
        if (c->handlerName == " the") low = c.get();
    ASSERT_NE(low, nullptr);
    dragTo(canvasPosOf(*low), slotPos(0));
    EXPECT_FALSE(low->enabled());
    dropKeyed(words.wordsHandler, "The", 3);
    dropKeyed(words.wordsHandler, "cat", 1);
    EXPECT_FALSE(words.next()->activeSelf());
    dropKeyed(words.wordsHandler, "saw", 2);
    EXPECT_TRUE(words.next()->activeSelf());
    EXPECT_EQ(completions(), std::vector<std::string>{std::string(kWords) + " wrong=0 slot=assetPoolFap22_2"});
    gm().LoadScene(1);
    settle();

    openScene(kItems, true, 44);
    auto& items = itemsField(2, 2);
    auto twins = things({"Sun", "moon"});
    auto* lower = record<ScriptableImageAssets>("other/sun");
    lower->imageAsset = sprite("pictures/sun");
    twins[1] = lower;
    items.slotData.list("FAP44_4_AssetPool") = {pictures("twins", twins)};
    step();
    OrganizeHandler* second = nullptr;
    for (const auto& c : items.choicesHandlers)
        if (c->handlerName == "sun") second = c.get();
    ASSERT_NE(second, nullptr);
    dragTo(canvasPosOf(*second), slotPos(0));
    EXPECT_FALSE(second->enabled());
}

// A tap on a card (a press that barely moves) puts it nowhere: no wrong drop, no sound, the card
// stays; a real drag that misses still counts as wrong.
TEST_F(OrganizeTest, APlainTapOnACardIsNoAnswer) {
    openScene(kWords, true, 22);
    auto& words = wordsField(3, 3);
    words.slotData.list("assetPoolFap22_2") = {sentence("tap", {"I", "can", "run"})};
    step();
    OrganizeHandler& card = keyed(words.wordsHandler, "can");
    const rt::Vec2 home = canvasPosOf(card);
    struct Press {
        const char* what;
        rt::Vec2 wobble;  // where the finger drifts before it lifts
    };
    for (const Press& p : {Press{"a still tap", {0, 0}}, Press{"a tap that wobbles", {6, -5}}}) {
        SCOPED_TRACE(p.what);
        engine().events().queue({rt::PointerAction::Down, screenOf(home)});
        step();
        if (p.wobble.length() > 0) {
            engine().events().queue({rt::PointerAction::Move, screenOf(home + p.wobble)});
            step();
        }
        engine().events().queue({rt::PointerAction::Up, screenOf(home + p.wobble)});
        step();
        EXPECT_EQ(words.wrongDrops(), 0);
        EXPECT_TRUE(sounds().empty());
        EXPECT_TRUE(card.enabled());
        EXPECT_NEAR(canvasPosOf(card).x, home.x, 0.01);
        EXPECT_NEAR(canvasPosOf(card).y, home.y, 0.01);
    }
    dragTo(home, {0, -450});  // dragged away from any slot and let go
    EXPECT_EQ(words.wrongDrops(), 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"wrong"});
    EXPECT_NEAR(canvasPosOf(card).x, home.x, 0.01);
}

// The visit count picks the slot on FAP lesson 37; a fourth visit has none: the field is hidden, the
// error names the lesson and visit, and Home still leads away.
TEST_F(OrganizeTest, VisitsOfLessonThirtySevenPlayTheirOwnSlots) {
    openScene(kItems, true, 37, 4);
    const char* expected[] = {"FAP37_1_AssetPool", "FAP37_3_AssetPool", "FAP37_5_AssetPool"};
    for (int visit = 0; visit < 4; ++visit) {
        if (visit > 0) {
            next();
            prepareScene();
        }
        auto& game = itemsField(2, 2);
        game.slotData.list("FAP37_1_AssetPool") = {pictures("v1", things({"a1", "b1"}))};
        game.slotData.list("FAP37_3_AssetPool") = {pictures("v3", things({"a3", "b3"}))};
        game.slotData.list("FAP37_5_AssetPool") = {pictures("v5", things({"a5", "b5"}))};
        rt::LogCapture logs;
        step();
        if (visit == 3) {
            EXPECT_TRUE(logs.containsError("OrganizeTheItemsGM: no content slot for FAP lesson 37, visit 3; the cards and slots are hidden"));
            EXPECT_EQ(active(game.choicesHandlers), 0);
            EXPECT_EQ(active(game.pairHandlers), 0);
            EXPECT_TRUE(game.next()->activeSelf());  // skipped: Next leads on
            run("tap #HomeButton");
            settle();
            EXPECT_NE(scene(), kItems);
            break;
        }
        const std::string suffix = std::to_string(2 * visit + 1);
        EXPECT_EQ(game.currentLoaded->id, "order/v" + suffix);
        dropKeyed(game.choicesHandlers, "a" + suffix, 0);
        dropKeyed(game.choicesHandlers, "b" + suffix, 1);
        EXPECT_TRUE(game.next()->activeSelf());
        EXPECT_EQ(gm().GetRepeatableDict()[kItems], visit + 1);
        EXPECT_EQ(completions().back(), std::string(kItems) + " wrong=0 slot=" + expected[visit]);
    }
}

// Records and slots at the content's limits: each is logged naming the record or slot, the cards that
// can be placed stay in play, and the visit still ends (or, with nothing to play, Back leads away).
TEST_F(OrganizeTest, ShortRecordsAndMissingSlotsLeaveNoChildStuck) {
    struct Case {
        const char* name;
        int lesson;  // on the CSP track; FAP 628 when 0
        int cards, slots;
        std::vector<std::vector<std::string>> records;  // "" is an entry naming no record
        const char* error;
        int inPlay;  // cards of the record played first; 0: nothing to play
    };
    const Case cases[] = {
        {"three pictures for four", 5, 4, 4, {{"a", "b", "c"}}, "record \"order/r0\" has 3 pictures for 4 cards and 4 slots", 3},
        {"an entry naming nothing", 5, 4, 4, {{"a", "", "c", "d"}}, "record \"order/r0\": picture 2 names nothing", 3},
        {"fewer slots than cards", 5, 4, 3, {{"a", "b", "c", "d"}}, "", 3},
        {"an empty record is skipped", 5, 3, 3, {{}, {"a", "b", "c"}}, "record \"order/r0\" has nothing to put in order; it is skipped", 3},
        {"an empty slot", 5, 3, 3, {}, "content slot CSP5_AssetPool is empty for CSP lesson 5, visit 0", 0},
        {"no slot for the lesson", 0, 3, 3, {{"a", "b", "c"}}, "OrganizeTheItemsGM: no content slot for FAP lesson 628, visit 0", 0},
    };
    for (const Case& c : cases) {
        openScene(kItems, c.lesson == 0, c.lesson == 0 ? 628 : c.lesson);
        auto& game = itemsField(c.cards, c.slots);
        std::vector<const ScriptableOrganizeTheItemsChoices*> pool;
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            std::vector<const ScriptableImageAssets*> entries;
            for (const auto& e : c.records[i]) entries.push_back(e.empty() ? nullptr : thing(e, e));
            pool.push_back(pictures("r" + std::to_string(i), entries));
        }
        game.slotData.list("CSP5_AssetPool") = pool;
        const std::size_t completedBefore = completions().size();
        rt::LogCapture logs;
        step();
        EXPECT_EQ(game.cardsToPlace(), c.inPlay) << c.name;
        EXPECT_EQ(active(game.choicesHandlers), c.inPlay) << c.name;
        EXPECT_EQ(active(game.pairHandlers), c.inPlay) << c.name;
        if (c.inPlay == 0) {
            EXPECT_TRUE(logs.containsError(c.error)) << c.name;
            // Skipped: Next leads on, and nothing is journaled as completed.
            EXPECT_TRUE(game.next()->activeSelf()) << c.name;
            EXPECT_EQ(completions().size(), completedBefore) << c.name;
            run("tap #Back");
            settle();
            EXPECT_NE(scene(), kItems) << c.name;
            continue;
        }
        // Play every record to the end: each card in play onto the active slot of its key.
        for (int guard = 0; guard < 4 && !game.next()->activeSelf(); ++guard) {
            const auto* r = game.currentLoaded;
            for (std::size_t k = 0; k < game.pairHandlers.size(); ++k)
                if (game.pairHandlers[k]->gameObject().activeSelf()) dropKeyed(game.choicesHandlers, game.pairHandlers[k]->pairName, k);
            timeWhen([&] { return game.next()->activeSelf() || game.currentLoaded != r; }, 3);
        }
        if (*c.error) {
            EXPECT_TRUE(logs.containsError(c.error)) << c.name;
        }
        EXPECT_TRUE(game.next()->activeSelf()) << c.name;
        EXPECT_EQ(completions().size(), completedBefore + 1) << c.name;
        gm().LoadScene(1);
        settle();
    }
}

// What `dalawa validate` reports of a scene and its records.
TEST_F(OrganizeTest, ValidationReportsTheContentBounds) {
    struct Case {
        const char* name;
        bool words;
        int cards, slots;
        bool faces, colliders;
        std::vector<std::string> entries;  // "" is a null picture or a blank word
        const char* problem;
    };
    const Case cases[] = {
        {"short record", false, 4, 4, true, true, {"a", "b", "c"}, "content slot CSP6_AssetPool[0]: record \"order/v\" has 3 pictures for 4 cards and 4 slots"},
        {"null picture", false, 2, 2, true, true, {"a", ""}, "content slot CSP6_AssetPool[0]: record \"order/v\": picture 2 names no record"},
        {"cards without slots", false, 3, 2, true, true, {"a", "b", "c"}, "choicesHandlers names 3 cards but pairHandlers 2 slots"},
        {"no picture child", false, 2, 2, false, true, {"a", "b"}, "choicesHandlers[1]: the card has no picture on its first child's first child"},
        {"no collider", false, 2, 2, true, false, {"a", "b"}, "pairHandlers[0]: the slot has no 2D collider"},
        {"short sentence", true, 3, 3, true, true, {"I", "run"}, "content slot assetPoolFap26_1[0]: record \"sentences/v\" has 2 words for 3 cards and 3 slots"},
        {"blank word", true, 2, 2, true, true, {"I", " "}, "content slot assetPoolFap26_1[0]: record \"sentences/v\": word 2 is blank"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        if (c.words) {
            auto& game = wordsField(c.cards, c.slots);
            game.slotData.list("assetPoolFap26_1") = {sentence("v", c.entries)};
            game.validateContent(problems);
        } else {
            auto& game = itemsField(c.cards, c.slots, c.faces, c.colliders);
            std::vector<const ScriptableImageAssets*> entries;
            for (const auto& e : c.entries) entries.push_back(e.empty() ? nullptr : thing(e, e));
            game.slotData.list("CSP6_AssetPool") = {pictures("v", entries)};
            game.validateContent(problems);
        }
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.find(c.problem) != std::string::npos; });
        EXPECT_TRUE(found) << c.name;
    }
}

}  // namespace
}  // namespace dalawa::testing
