// The memory game in a running app on the virtual clock: turning a card (the look of the turn, its
// voice, its wait), a pair found and a pair missed, quick taps, the end, the slot table, and content
// that cannot fill the cards.
#include <set>

#include "../../shell/ActivityScene.h"
#include "activities/cards/MatchingPairGame.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

// The side of the card changes at half the turn. Measured times are compared within two frames,
// about 0.033 s, because the clock moves in whole frames and an event can be seen a frame late.
constexpr double kHalfTurn = CardObjectManager::kTurnSeconds / 2.0;

// Builds cards shaped as the game needs them and reads their state from outside: which side shows,
// how wide they are and whether the button takes taps.
class MatchingPairTest : public ActivityFixture {
protected:
    // A pair of two cards showing the same thing, keyed by its English name.
    ScriptableMatchingPairItem* pair(const std::string& en, double voiceLength = 1.0) {
        auto* p = record<ScriptableMatchingPairItem>("memory/" + en);
        const ScriptableImageAssets* t = thing(en, en + "-fil", voiceLength);
        // Both entries point to one record, so the two cards of a pair share picture, voice and
        // wait. The pair is returned modifiable because later tests shorten or replace this list.
        p->scriptableImageAssets = {t, t};
        p->reference = en;
        return p;
    }
    // The controller and n cards laid out as the scene does: body picture and button, then the
    // face and the back beneath a holder.
    MatchingPairGame& controller(int n) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<MatchingPairGame>();
        for (int i = 0; i < n; ++i) {
            // Names count from 1, which cards() relies on. The centres are 220 apart for cards 200
            // wide, so seven cards run from x = -700 to 620 without overlapping.
            rt::GameObject& card = uiObject("Card" + std::to_string(i + 1), nullptr, {-700.0f + 220 * i, 0}, {200, 200});
            card.addComponent<rt::Image>();
            card.addComponent<rt::Button>();
            card.addComponent<CardObjectManager>();
            rt::GameObject& holder = uiObject("Holder", &card.transform(), {0, 0}, {180, 180});
            // The controller is given the face pictures, not the cards themselves. The face comes
            // before the back under the holder, so the back lies over it until the turn.
            c.cardImages.push_back(&uiObject("Face", &holder.transform(), {0, 0}, {180, 180}).addComponent<rt::Image>());
            uiObject("Back", &holder.transform(), {0, 0}, {180, 180}).addComponent<rt::Image>();
        }
        return c;
    }
    std::vector<CardObjectManager*> cards() {
        // Looks up Card1, Card2 and so on until a number is missing, so the names must have no
        // gap. The pointers belong to the scene's objects and must not be kept after it is left.
        std::vector<CardObjectManager*> out;
        for (int i = 1; rt::GameObject* o = engine().findByPath("TestCanvas/Card" + std::to_string(i)); ++i)
            out.push_back(o->getComponent<CardObjectManager>());
        return out;
    }
    // The two cards that carry key, in card order.
    std::vector<CardObjectManager*> cardsOf(const std::string& key) {
        // Hidden cards are skipped, so a card left out of the deal cannot be taken for half of a
        // pair.
        std::vector<CardObjectManager*> out;
        for (CardObjectManager* c : cards())
            if (c->answer == key && c->gameObject().activeSelf()) out.push_back(c);
        return out;
    }
    // Goes through the button as a player's tap does, and the result tells whether the button
    // accepted it. An accepted click need not turn the card: the game can still refuse it when two
    // cards are already out.
    static bool tap(CardObjectManager* c) { return c->cardButton->click(); }
    static bool backShown(const CardObjectManager* c) { return c->cardBack->activeSelf(); }
    // The turn is shown by scaling the card along x, so this value falls to almost 0 at the edge
    // and returns to 1.
    static float width(const CardObjectManager* c) { return c->transform().localScale().x; }
    // The tint is put on the card's own image, not on the face beneath the holder.
    static rt::Color body(const CardObjectManager* c) { return c->gameObject().getComponent<rt::Image>()->color; }
    // Turns both cards of every key still face-down, one pair after the other.
    void playEveryPair(MatchingPairGame& c) {
        // The keys are gathered before the first tap, because playing changes which cards are
        // face-up. The set keeps one entry for the two cards of a pair, and pairs found earlier
        // are left out as they are already open.
        std::set<std::string> keys;
        for (CardObjectManager* card : cards())
            if (card->gameObject().activeSelf() && !card->faceUp()) keys.insert(card->answer);
        for (const std::string& k : keys) {
            for (CardObjectManager* card : cardsOf(k)) tap(card);
            const int before = c.currentCorrectAnswers;
            // The next pair may be turned only after this one is judged, so each round waits for
            // the count to rise, for at most 5 s.
            timeWhen([&] { return c.currentCorrectAnswers > before; }, 5);
        }
    }
    // Turns each completion into one line of text, so a test can compare scene, misses and slot at
    // once and see an extra entry too. A journal that cannot be read fails the test here.
    std::vector<std::string> journalRows() {
        JournalContents contents;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), contents, error)) << error;
        std::vector<std::string> rows;
        for (const auto& e : contents.events)
            if (e.kind == "activity_completed")
                rows.push_back(e.scene + " wrong=" + std::to_string(e.wrongAnswers.value_or(-1)) + " slot=" + e.slot);
        return rows;
    }
};

TEST_F(MatchingPairTest, APairFoundStaysOpenTintedAndCounted) {
    startLesson(card(false, 7, {"MemoryGame"}));
    gm().GameLanguage(1);
    endPanel({}, {phrase("Magaling!", 1.0)});
    auto& c = controller(6);
    c.slotData.list("CSP7_3") = {pair("apple"), pair("banana", 2.0), pair("cat", 0.5)};
    step();
    ASSERT_EQ(c.maxCorrectAnswers, 3);
    const auto banana = cardsOf("banana");
    ASSERT_EQ(banana.size(), 2u);
    for (CardObjectManager* card : cards()) {
        EXPECT_TRUE(backShown(card));
        EXPECT_TRUE(card->cardButton->isInteractable());
    }
    engine().audio().clearPlayLog();

    ASSERT_TRUE(tap(banana[0]));
    const double tapped = now();
    EXPECT_FALSE(banana[0]->cardButton->isInteractable());
    ASSERT_EQ(played("AudioManager#2").size(), 1u);
    EXPECT_EQ(played("AudioManager#2")[0].clip, "fil/banana-fil");
    // The turn: the card narrows to its edge with its back still on, shows its face at the middle
    // and widens again.
    advance(kHalfTurn / 2);
    EXPECT_LT(width(banana[0]), 0.9f);
    EXPECT_GT(width(banana[0]), 0.1f);
    EXPECT_TRUE(backShown(banana[0]));
    const double middle = timeWhen([&] { return !backShown(banana[0]); });
    EXPECT_NEAR(middle - tapped, kHalfTurn, 2 * kFrame);
    EXPECT_LT(width(banana[0]), 0.15f);
    const double open = timeWhen([&] { return width(banana[0]) >= 1.0f; });
    EXPECT_NEAR(open - tapped, CardObjectManager::kTurnSeconds, 2 * kFrame);
    EXPECT_FLOAT_EQ(banana[0]->transform().localScale().y, 1.0f);

    advance(1.0);
    ASSERT_TRUE(tap(banana[1]));
    const double second = now();
    // The first card's wait (2.5 s) ends first: it waits face-up, and nothing is judged yet.
    timeWhen([&] { return c.cardObjects.size() == 1; });
    EXPECT_NEAR(now() - tapped, 2.5, 2 * kFrame);
    EXPECT_EQ(c.currentCorrectAnswers, 0);
    const double judged = timeWhen([&] { return c.currentCorrectAnswers == 1; });
    EXPECT_NEAR(judged - second, 2.5, 2 * kFrame);
    EXPECT_TRUE(c.cardObjects.empty());
    EXPECT_EQ(c.wrongPairs(), 0);
    const auto sfx = played("AudioManager#1");
    ASSERT_EQ(sfx.size(), 1u);
    EXPECT_NEAR(sfx[0].time, judged, kFrame);
    advance(2);
    for (CardObjectManager* card : banana) {
        EXPECT_FALSE(backShown(card));
        EXPECT_EQ(body(card), MatchingPairGame::kMatched);
        EXPECT_FALSE(tap(card));  // open for good
    }
    EXPECT_FALSE(c.next()->activeSelf());
    for (CardObjectManager* card : cards()) {
        if (card->answer != "banana") {
            EXPECT_EQ(body(card), rt::Color::white());
        }
    }
}

TEST_F(MatchingPairTest, APairMissedTurnsBackWhenTheSecondWaitEndsAndCanBeTurnedAgain) {
    startLesson(card(true, 12, {"MemoryGame"}));
    gm().GameLanguage(0);
    auto& c = controller(6);
    c.slotData.list("FAP12_2") = {pair("apple", 1.0), pair("banana"), pair("cat", 0.5)};
    step();
    CardObjectManager* apple = cardsOf("apple")[0];
    CardObjectManager* cat = cardsOf("cat")[1];
    engine().audio().clearPlayLog();
    tap(apple);
    tap(cat);
    const double tapped = now();
    EXPECT_EQ(played("AudioManager#2").back().clip, "en/cat");  // the voice channel speaks the last card turned
    // The cat's shorter wait ends first; the apple's 1.5 s later judges the pair.
    const double judged = timeWhen([&] { return c.wrongPairs() == 1; });
    EXPECT_NEAR(judged - tapped, 1.5, 2 * kFrame);
    EXPECT_EQ(c.currentCorrectAnswers, 0);
    ASSERT_EQ(played("AudioManager#1").size(), 1u);
    EXPECT_NEAR(played("AudioManager#1")[0].time, judged, kFrame);
    const double down = timeWhen([&] { return backShown(apple) && backShown(cat); });
    EXPECT_NEAR(down - judged, kHalfTurn, 2 * kFrame);
    EXPECT_FALSE(apple->cardButton->isInteractable());  // still turning
    const double playable = timeWhen([&] { return apple->cardButton->isInteractable() && cat->cardButton->isInteractable(); });
    EXPECT_NEAR(playable - judged, CardObjectManager::kTurnSeconds, 2 * kFrame);
    EXPECT_FLOAT_EQ(width(apple), 1.0f);
    for (CardObjectManager* card : {apple, cat}) EXPECT_EQ(body(card), rt::Color::white());
    // Turned again, the apple now finds its partner.
    ASSERT_TRUE(tap(apple));
    ASSERT_TRUE(tap(cardsOf("apple")[1]));
    timeWhen([&] { return c.currentCorrectAnswers == 1; }, 3);
    EXPECT_EQ(c.currentCorrectAnswers, 1);
    EXPECT_EQ(c.wrongPairs(), 1);
}

TEST_F(MatchingPairTest, QuickTapsTurnOnlyTwoCardsAndATurningCardIgnoresTaps) {
    startLesson(card(false, 7, {"MemoryGame"}));
    auto& c = controller(6);
    c.slotData.list("CSP7_3") = {pair("apple", 3.0), pair("banana", 2.0), pair("cat", 0.5)};
    step();
    CardObjectManager* apple = cardsOf("apple")[0];
    CardObjectManager* banana = cardsOf("banana")[0];
    CardObjectManager* cat = cardsOf("cat")[0];
    // Three cards in one frame: the third stays down, so the pair judged is the two turned, even
    // though the third's clip is the shortest.
    tap(apple);
    tap(banana);
    tap(cat);
    const double tapped = now();
    EXPECT_FALSE(tap(apple));  // turning: the button takes no taps
    advance(1.0);
    EXPECT_TRUE(backShown(cat));
    EXPECT_TRUE(cat->cardButton->isInteractable());
    EXPECT_FALSE(c.MayTurn());
    banana->ButtonClickHandler();  // a direct call on a face-up card changes nothing either
    const double judged = timeWhen([&] { return c.wrongPairs() == 1; });
    EXPECT_NEAR(judged - tapped, 3.5, 2 * kFrame);  // the apple's wait, the longer of the two
    EXPECT_TRUE(c.cardObjects.empty());
    EXPECT_TRUE(c.MayTurn());
    // While the missed pair turns back, the third card can be turned and a turning-back card cannot.
    ASSERT_TRUE(tap(cat));
    EXPECT_FALSE(tap(apple));
    advance(CardObjectManager::kTurnSeconds + kFrame);
    EXPECT_FALSE(backShown(cat));
    EXPECT_TRUE(backShown(apple));
    ASSERT_TRUE(tap(cardsOf("cat")[1]));
    timeWhen([&] { return c.currentCorrectAnswers == 1; }, 2);
    EXPECT_EQ(c.currentCorrectAnswers, 1);
    EXPECT_EQ(c.wrongPairs(), 1);
}

TEST_F(MatchingPairTest, TheLastPairShowsTheEndPanelJournalsTheMissesAndCountsNoVisit) {
    startLesson(card(false, 7, {"MemoryGame"}));
    gm().GameLanguage(1);
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    gm().GetRepeatableDict()["MemoryGame"] = 0;
    auto& c = controller(6);
    c.slotData.list("CSP7_3") = {pair("apple"), pair("banana"), pair("cat")};
    step();
    tap(cardsOf("apple")[0]);
    tap(cardsOf("cat")[0]);
    timeWhen([&] { return c.wrongPairs() == 1 && c.MayTurn() && cardsOf("apple")[0]->cardButton->isInteractable(); });
    playEveryPair(c);
    EXPECT_EQ(c.currentCorrectAnswers, 3);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_FALSE(c.MayTurn());
    EXPECT_EQ(gm().GetRepeatableDict()["MemoryGame"], 0);
    EXPECT_EQ(journalRows(), std::vector<std::string>{"MemoryGame wrong=1 slot=CSP7_3"});
}

TEST_F(MatchingPairTest, SlotTableByTrackAndLesson) {
    struct Case {
        bool fap;
        int lesson;
        const char* slot;
        bool cesp;
    };
    const Case cases[] = {
        {true, 12, "FAP12_2", false}, {true, 24, "FAP24_3", false},  {true, 39, "FAP39_3", false},
        {true, 40, "FAP40_2", false}, {true, 42, "FAP42_2", false},  {true, 704, "FAP7d_4", false},
        {true, 1, "CSP7_3", false},   {false, 2, "CSP2_2", false},   {false, 7, "CSP7_3", false},
        {false, 12, "CSP12_3", false}, {false, 41, "CSP41_3", false}, {false, 5, "CSP7_3", true},
    };
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"MemoryGame"}));
        rt::LogCapture logs;
        auto& c = controller(2);
        // Every slot holds one pair keyed by its own name, set through the table's field pointers.
        for (const auto& row : MatchingPairGame::slots().rows()) c.slotData.list(row.name) = {pair(row.name)};
        step();
        const std::string where = std::string(k.fap ? "FAP " : "CSP ") + std::to_string(k.lesson);
        EXPECT_EQ(cards()[0]->answer, k.slot) << where;
        EXPECT_EQ(c.pairItemsName(), k.slot) << where;
        EXPECT_EQ(logs.contains("CESP"), k.cesp) << where;
        EXPECT_FALSE(logs.containsError("MatchingPairGame")) << where;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(MatchingPairGame::Slots::mistakeIn(MatchingPairGame::slots().rows()), "");
}

// Content that cannot fill every card: logged naming the slot or record, the cards that cannot be
// played are hidden, and the pairs that are laid out still finish the activity.
TEST_F(MatchingPairTest, ContentThatCannotFillTheCardsLeavesAPlayableGame) {
    struct Case {
        const char* what;
        int cards;
        std::vector<std::string> keys;  // "half:" a pair with one picture, "none:" one without pictures
        int pairs;
        std::string error;
    };
    const Case cases[] = {
        {"odd number of cards", 7, {"apple", "banana", "cat", "dog"}, 3,
         "MatchingPairGame: cardImages holds 7 cards, an odd number; the card TestCanvas/Card"},
        {"fewer pairs than cards", 6, {"apple", "banana"}, 2,
         "MatchingPairGame: content slot CSP7_3 holds 2 pairs that can be played for 6 cards; 2 cards are hidden"},
        {"a pair with one picture", 6, {"apple", "half:banana", "cat", "dog"}, 3,
         "MatchingPairGame: record \"memory/banana\" of content slot CSP7_3 has no two pictures"},
        {"a pair without pictures among too few", 6, {"apple", "none:banana", "cat"}, 2,
         "MatchingPairGame: record \"memory/banana\" of content slot CSP7_3 has no two pictures"},
        {"an empty slot", 6, {}, 0, "MatchingPairGame: content slot CSP7_3 holds 0 pairs that can be played for 6 cards"},
    };
    for (const Case& k : cases) {
        startLesson(card(false, 7, {"MemoryGame"}));
        auto& panel = endPanel({}, {phrase("Magaling!", 0.5)});
        rt::LogCapture logs;
        auto& c = controller(k.cards);
        for (const std::string& key : k.keys) {
            const auto colon = key.find(':');
            const std::string name = colon == std::string::npos ? key : key.substr(colon + 1);
            auto* p = pair(name, 0.5);
            if (key.rfind("half:", 0) == 0) p->scriptableImageAssets.resize(1);
            if (key.rfind("none:", 0) == 0) p->scriptableImageAssets.clear();
            c.slotData.list("CSP7_3").push_back(p);
        }
        step();
        EXPECT_TRUE(logs.containsError(k.error)) << k.what;
        EXPECT_EQ(c.maxCorrectAnswers, k.pairs) << k.what;
        int shown = 0;
        for (CardObjectManager* card : cards()) shown += card->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 2 * k.pairs) << k.what;
        playEveryPair(c);
        EXPECT_EQ(c.currentCorrectAnswers, k.pairs) << k.what;
        // Nothing to turn: the activity is skipped, its end panel shown so that Next leads on.
        EXPECT_TRUE(panel.gameObject().activeSelf()) << k.what;
        if (k.pairs == 0) {
            EXPECT_TRUE(logs.containsError("the activity is skipped")) << k.what;
        }
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(MatchingPairTest, ACardWithoutAClipTurnsSilentlyAndWaitsTheFallbackLength) {
    startLesson(card(false, 7, {"MemoryGame"}));
    gm().GameLanguage(1);
    rt::LogCapture logs;
    auto& c = controller(2);
    auto* silent = pair("bell");
    auto* noVoice = record<ScriptableImageAssets>("things/quiet");
    noVoice->objectName = {"quiet", "tahimik"};
    noVoice->imageAsset = sprite("pictures/quiet");
    noVoice->voiceOver = {clip("en/quiet", 1.0), nullptr};
    silent->scriptableImageAssets = {noVoice, noVoice};
    c.slotData.list("CSP7_3") = {silent};
    step();
    EXPECT_TRUE(logs.containsError("record \"things/quiet\" of pair \"memory/bell\" has no voice-over in language 1"));
    engine().audio().clearPlayLog();
    CardObjectManager* a = cards()[0];
    tap(a);
    const double tapped = now();
    EXPECT_TRUE(played("AudioManager#2").empty());
    timeWhen([&] { return c.cardObjects.size() == 1; });
    EXPECT_NEAR(now() - tapped, CardObjectManager::kMissingClipLength + 0.5, 2 * kFrame);
    tap(cards()[1]);
    timeWhen([&] { return c.currentCorrectAnswers == 1; }, 3);
    EXPECT_EQ(c.currentCorrectAnswers, 1);
}

TEST_F(MatchingPairTest, ValidatorReportsTheContentBounds) {
    startLesson(card(false, 7, {"MemoryGame"}));
    auto& c = controller(7);
    auto* half = pair("half");
    half->scriptableImageAssets.resize(1);
    auto* unspoken = record<ScriptableImageAssets>("things/unspoken");
    unspoken->imageAsset = sprite("pictures/unspoken");
    unspoken->voiceOver = {clip("en/unspoken", 1.0)};
    auto* pictureless = record<ScriptableImageAssets>("things/pictureless");
    pictureless->voiceOver = {clip("en/p", 1.0), clip("fil/p", 1.0)};
    auto* mixed = pair("mixed");
    mixed->scriptableImageAssets = {unspoken, pictureless};
    c.slotData.list("CSP7_3") = {pair("apple"), half, mixed};
    c.slotData.list("CSP2_2") = {pair("apple"), pair("banana"), pair("cat")};
    c.slotData.list("CSP12_3") = {pair("dog")};
    c.cardImages.push_back(nullptr);
    std::vector<std::string> problems;
    c.validateContent(problems);
    const std::vector<std::string> expected{
        "cardImages[7] names no picture",
        "cardImages holds 7 cards, an odd number: one would have no partner",
        "content slot FAP7d_4 is empty",
        "content slot CSP7_3[1]: record \"memory/half\" has 1 pictures; a pair of cards needs 2",
        "content slot CSP7_3[2]: record \"memory/mixed\": scriptableImageAssets[0] \"things/unspoken\" has no voice-over "
        "in both languages",
        "content slot CSP7_3[2]: record \"memory/mixed\": scriptableImageAssets[1] \"things/pictureless\" has no picture",
        "content slot CSP12_3 holds 1 pairs for 7 cards",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), e), problems.end()) << e;
    for (const std::string& p : problems) EXPECT_EQ(p.find("CSP2_2"), std::string::npos) << p;  // a full slot is fine
}

}  // namespace
}  // namespace dalawa::testing
