// Flashing cards in a running app on the virtual clock: a tapped card swells frame by frame, speaks,
// holds and shrinks; taps while it animates are ignored; the finish button waits for as many
// finished views as there are cards; the slot table; and content that cannot fill the cards.
#include "../../shell/ActivityScene.h"
#include "activities/cards/FlashingCardsGM.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

// Builds the activity scene by hand. The tests share an order: start the lesson, build the
// controller and its cards, fill the slot lists, then step once; what the cards show is read only
// after that step.
class FlashingCardsTest : public ActivityFixture {
protected:
    // The controller, n cards (picture, word, back) and the hidden finish button.
    FlashingCardsGM& controller(int n) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<FlashingCardsGM>();
        for (int i = 0; i < n; ++i) {
            // Cards stand 300 apart and are 260 wide, so neighbours leave a gap of 40: four cards
            // lie at x = -700, -400, -100 and 200.
            rt::GameObject& card = uiObject("Card" + std::to_string(i + 1), nullptr, {-700.0f + 300 * i, 0}, {260, 300});
            card.addComponent<rt::Image>();
            auto& button = card.addComponent<rt::Button>();
            auto& handler = card.addComponent<CardClickHandler>();
            // The order of the children matters: the picture is child 0 and the word child 1, and
            // the tests find them by those positions.
            uiObject("Picture", &card.transform(), {0, 30}, {220, 220}).addComponent<rt::Image>();
            label("Word", &card.transform());
            handler.cardback = &uiObject("Back", &card.transform(), {0, 0}, {260, 300}).addComponent<rt::Image>();
            handler.flashingCardsGM = &c;
            handler.cardButton = &button;
            // The listener holds a reference it can test, not a bare pointer, so a click does
            // nothing once the reference is empty.
            rt::Ref<CardClickHandler> self = &handler;
            button.onClick.addListener([self] {
                if (self) self->CardClick();
            });
            c.cards.push_back(&handler);
        }
        c.finishButton = &uiObject("Finish", nullptr, {0, -400}, {300, 120});
        return c;
    }
    // The card's horizontal scale, not pixels: 1 is the size at rest.
    static float width(const CardClickHandler* c) { return c->transform().localScale().x; }
    static std::string word(const CardClickHandler* c) {
        return c->transform().child(1)->gameObject().getComponent<rt::Text>()->text();
    }
    // Goes through the button's click, the way the listener is reached, and hands back its result;
    // tests assert it where the tap has to get through.
    static bool tap(CardClickHandler* c) { return c->cardButton->click(); }
    // Steps while the card's width moves in direction (+1 growing, -1 shrinking); returns the frames.
    int framesWhile(const CardClickHandler* c, int direction) {
        // The frame that breaks the run is stepped but not counted, so on return the clock stands
        // one frame past the last counted change. A frame without any change ends the run too.
        int frames = 0;
        for (float before = width(c);; ++frames) {
            step();
            const float now = width(c);
            if ((now - before) * static_cast<float>(direction) <= 0) return frames;
            before = now;
        }
    }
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

// Follows one view from tap to count; the expected numbers come from the step size of the
// animation and the length of the clip.
TEST_F(FlashingCardsTest, ATappedCardSwellsSpeaksHoldsAndShrinks) {
    startLesson(card(false, 14, {"FlashingCards"}));
    // Language 1 selects the second name and the second clip of the record, hence "mansanas" and
    // "fil/mansanas" below.
    gm().GameLanguage(1);
    auto& c = controller(1);
    c.slotData.list("Csp14_1") = {thing("apple", "mansanas", 2.0)};
    step();
    CardClickHandler* card = c.cards[0].get();
    EXPECT_EQ(word(card), "mansanas");
    EXPECT_EQ(card->transform().child(0)->gameObject().getComponent<rt::Image>()->sprite->id, "pictures/apple");
    EXPECT_EQ(card->objectNameClip->id, "fil/mansanas");
    EXPECT_TRUE(card->cardback->enabled());
    // Empties the log, so the single clip expected later can only come from the tap.
    engine().audio().clearPlayLog();

    ASSERT_TRUE(tap(card));
    EXPECT_FALSE(card->cardback->enabled());
    const float stepX = width(card) - 1.0f;  // the first step runs inside the tap
    EXPECT_NEAR(stepX, 0.0107f, 0.0002f);
    // With the fixed step of 0.02 s: 19 frames up to about 1.204 (the tap's step among them).
    EXPECT_EQ(1 + framesWhile(card, +1), 19);
    EXPECT_NEAR(width(card), 1.204f, 0.001f);
    EXPECT_FLOAT_EQ(card->transform().localScale().y, width(card));
    EXPECT_FLOAT_EQ(card->transform().localScale().z, 1.0f);
    const auto spoken = played("AudioManager#2");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0].clip, "fil/mansanas");
    // A 2-second word holds the card at full size for 3 seconds.
    const double held = timeWhen([&] { return width(card) < 1.2f; });
    EXPECT_NEAR(held - spoken[0].time, 3.0, 2 * kFrame);
    // The wait above already consumed the first shrinking step, hence the 1 added. Shrinking takes
    // 20 steps against 19 for growing, so the card ends one step below its starting size: 1.204 -
    // 20 * 0.01075 = 0.989.
    EXPECT_EQ(1 + framesWhile(card, -1), 20);
    EXPECT_NEAR(width(card), 0.989f, 0.001f);
    // A view does not count when the shrinking ends but about a quarter of a second later,
    // measured next.
    EXPECT_EQ(c.clickedCards, 0);
    // Up to one frame late, because framesWhile steps once more to see that the width has settled;
    // the tolerance of two frames absorbs it.
    const double shrunk = now();
    const double counted = timeWhen([&] { return c.clickedCards == 1; });
    EXPECT_NEAR(counted - shrunk, 0.25, 2 * kFrame);
    EXPECT_FALSE(card->animating());
    EXPECT_FALSE(card->cardback->enabled());  // the back never returns
}

TEST_F(FlashingCardsTest, TapsWhileACardAnimatesChangeNothing) {
    startLesson(card(true, 12, {"FlashingCards"}));
    auto& c = controller(2);
    c.slotData.list("Fap12_1") = {thing("apple", "mansanas", 1.0), thing("cat", "pusa", 1.0)};
    step();
    CardClickHandler* card = c.cards[0].get();
    engine().audio().clearPlayLog();
    tap(card);
    const double tapped = now();
    // Swelling, speaking, shrinking and the last pause: a tap in each phase is dropped.
    for (double at : {0.1, 1.0, 2.5, 2.8}) {
        // The wait is worked out from the tap each time, so rounding to whole frames does not add
        // up over the four taps.
        advance(tapped + at - now());
        // Checked before the tap, since a tap on a card at rest would start a new view and prove
        // nothing.
        EXPECT_TRUE(card->animating()) << at;
        tap(card);
    }
    timeWhen([&] { return !card->animating(); });
    // One count and one clip after five taps: the four dropped ones neither restart the view nor
    // queue another.
    EXPECT_EQ(c.clickedCards, 1);
    EXPECT_EQ(played("AudioManager#2").size(), 1u);
    EXPECT_LT(width(card), 1.0f);
    // Once ended, the same card plays again and counts again.
    ASSERT_TRUE(tap(card));
    EXPECT_TRUE(card->animating());
    timeWhen([&] { return !card->animating(); });
    EXPECT_EQ(c.clickedCards, 2);
    EXPECT_EQ(played("AudioManager#2").size(), 2u);
}

// Finished views are counted, not different cards, so one card viewed four times opens the finish
// button just as four cards do.
TEST_F(FlashingCardsTest, FinishButtonWaitsForAsManyFinishedViewsAsCards) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // card index per tap, each tapped once the previous view has ended
        bool together;          // all taps in one frame instead
    };
    const Case cases[] = {
        {"four cards one after another", {0, 1, 2, 3}, false},
        {"four cards at once", {0, 1, 2, 3}, true},
        {"one card four times", {2, 2, 2, 2}, false},
    };
    // Every case builds a fresh lesson, panel and controller, and leaves the scene at its end, so
    // no count carries over.
    for (const Case& k : cases) {
        startLesson(card(true, 5, {"FlashingCards"}));
        auto& panel = endPanel({phrase("Great job!", 0.5)}, {});
        auto& c = controller(4);
        c.slotData.list("Fap5_1") = {thing("apple", "mansanas", 0.5), thing("cat", "pusa", 0.5), thing("dog", "aso", 0.5),
                    thing("sun", "araw", 0.5)};
        step();
        EXPECT_FALSE(c.finishButton->activeSelf()) << k.what;
        EXPECT_FALSE(panel.gameObject().activeSelf()) << k.what;
        for (std::size_t i = 0; i < k.taps.size(); ++i) {
            CardClickHandler* card = c.cards[static_cast<std::size_t>(k.taps[i])].get();
            tap(card);
            // The last tap alone must not show the button: its view still has to play to its end.
            if (i + 1 == k.taps.size()) {
                EXPECT_FALSE(c.finishButton->activeSelf()) << k.what << ": at the last tap";
            }
            // Needed for the case that taps card 2 four times, where a tap during the previous
            // view would be dropped and the count would never reach 4.
            if (!k.together) timeWhen([&] { return !card->animating(); });
        }
        timeWhen([&] { return c.clickedCards == 4; });
        EXPECT_EQ(c.clickedCards, 4) << k.what;
        EXPECT_TRUE(c.finishButton->activeSelf()) << k.what;
        // Reaching the count shows only the button; the end panel stays hidden until MoveToNext,
        // which also hides the button again.
        EXPECT_FALSE(panel.gameObject().activeSelf()) << k.what;
        c.MoveToNext();
        EXPECT_FALSE(c.finishButton->activeSelf()) << k.what;
        EXPECT_TRUE(panel.gameObject().activeSelf()) << k.what;
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(FlashingCardsTest, FinishingJournalsTheSlotAndCountsNoVisit) {
    startLesson(card(false, 14, {"FlashingCards"}));
    endPanel({}, {phrase("Magaling!", 0.5)});
    // Set to 0 beforehand, so the check after MoveToNext shows that finishing left the visit count
    // alone.
    gm().GetRepeatableDict()["FlashingCards"] = 0;
    auto& c = controller(1);
    c.slotData.list("Csp14_1") = {thing("apple", "mansanas", 0.5)};
    step();
    tap(c.cards[0].get());
    timeWhen([&] { return c.finishButton->activeSelf(); });
    c.MoveToNext();
    EXPECT_EQ(gm().GetRepeatableDict()["FlashingCards"], 0);
    // Exactly one completion is expected, with a wrong-answer count present and equal to 0, under
    // the slot the lesson played.
    EXPECT_EQ(journalRows(), std::vector<std::string>{"FlashingCards wrong=0 slot=Csp14_1"});
}

TEST_F(FlashingCardsTest, SlotTableByTrackAndLesson) {
    struct Case {
        bool fap;
        int lesson;
        const char* slot;
        bool cesp;
    };
    // Lessons 5, 40 and 601 appear in both tracks with different outcomes, so the number alone
    // does not pick the slot. FAP 2 and CSP 5 end in the same slot, but only the CSP lesson logs
    // "CESP".
    const Case cases[] = {
        {true, 5, "Fap5_1", false},     {true, 12, "Fap12_1", false},  {true, 21, "Fap21_1", false},
        {true, 22, "Fap22_1", false},   {true, 23, "Fap23_1", false},  {true, 25, "Fap25_1", false},
        {true, 40, "Fap40_1", false},   {true, 601, "Fap601", false},  {true, 613, "Fap613", false},
        {true, 626, "Fap626", false},   {true, 704, "imageAssetsPoolForFAP7d_1", false},
        {true, 2, "imageAssetsPoolForFAP7d_1", false},                {false, 14, "Csp14_1", false},
        {false, 17, "Csp17_1", false},  {false, 18, "Csp18_1", false}, {false, 40, "Csp40_1", false},
        {false, 5, "imageAssetsPoolForFAP7d_1", true},                {false, 601, "imageAssetsPoolForFAP7d_1", true},
    };
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"FlashingCards"}));
        rt::LogCapture logs;
        auto& c = controller(1);
        // Each slot gets one record named after the slot itself, in both languages, so the word on
        // the card tells which slot was read, whatever the language.
        for (const auto& row : FlashingCardsGM::slots().rows()) c.slotData.list(row.name) = {thing(row.name, row.name)};
        step();
        const std::string where = std::string(k.fap ? "FAP " : "CSP ") + std::to_string(k.lesson);
        EXPECT_EQ(word(c.cards[0].get()), k.slot) << where;
        EXPECT_EQ(c.selectedPoolName(), k.slot) << where;
        EXPECT_EQ(logs.contains("CESP"), k.cesp) << where;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(FlashingCardsGM::Slots::mistakeIn(FlashingCardsGM::slots().rows()), "");
}

// Two records meet four cards: the surplus cards are hidden and the views needed drop from 4 to 2,
// without which the button would wait for cards that cannot be tapped.
TEST_F(FlashingCardsTest, FewerRecordsThanCardsHidesTheRestAndTheShownCardsFinish) {
    startLesson(card(true, 5, {"FlashingCards"}));
    rt::LogCapture logs;
    auto& c = controller(4);
    c.slotData.list("Fap5_1") = {thing("apple", "mansanas", 0.5), thing("cat", "pusa", 0.5)};
    step();
    EXPECT_TRUE(logs.containsError("FlashingCardsGM: content slot Fap5_1 holds 2 records for 4 cards; 2 cards are hidden"));
    int shown = 0;
    for (const auto& card : c.cards) shown += card->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(c.viewsToFinish(), 2);
    tap(c.cards[0].get());
    tap(c.cards[1].get());
    timeWhen([&] { return c.clickedCards == 2; });
    EXPECT_TRUE(c.finishButton->activeSelf());
}

TEST_F(FlashingCardsTest, ACardWithoutAClipOrNameHoldsThreeSecondsInSilence) {
    startLesson(card(false, 14, {"FlashingCards"}));
    gm().GameLanguage(1);
    rt::LogCapture logs;
    auto& c = controller(2);
    // The two records lack language 1 in different ways: this one has the entry but a null clip,
    // while the next one's lists end before index 1.
    auto* silent = record<ScriptableImageAssets>("things/silent");
    silent->objectName = {"silent", "tahimik"};
    silent->imageAsset = sprite("pictures/silent");
    silent->voiceOver = {clip("en/silent", 1.0), nullptr};
    auto* english = record<ScriptableImageAssets>("things/english");
    english->objectName = {"english"};
    english->imageAsset = sprite("pictures/english");
    english->voiceOver = {clip("en/english", 1.0)};
    c.slotData.list("Csp14_1") = {silent, english};
    step();
    EXPECT_TRUE(logs.containsError("FlashingCardsGM: record \"things/silent\" of content slot Csp14_1 has no voice-over in language 1"));
    EXPECT_TRUE(logs.containsError("things/english"));
    // Cards are told apart by their word, not by position, so the check does not depend on which
    // card received which record.
    for (const auto& handler : c.cards) {
        CardClickHandler* card = handler.get();
        if (word(card) == "tahimik") continue;
        EXPECT_EQ(word(card), "") << "the English-only record has no Filipino name";
    }
    engine().audio().clearPlayLog();
    for (const auto& handler : c.cards) {
        CardClickHandler* card = handler.get();
        tap(card);
        // Steps through the swell, leaving the clock within a frame of full size, from where the
        // hold is timed.
        framesWhile(card, +1);
        const double full = now();
        timeWhen([&] { return width(card) < 1.2f; });
        EXPECT_NEAR(now() - full, 3.0, 2 * kFrame);
        timeWhen([&] { return !card->animating(); });
    }
    EXPECT_TRUE(played("AudioManager#2").empty());
    EXPECT_EQ(c.clickedCards, 2);
    EXPECT_TRUE(c.finishButton->activeSelf());
}

TEST_F(FlashingCardsTest, ValidatorReportsTheContentBounds) {
    // The validator is called without a step, so it has to judge the content as authored, before
    // any card is filled.
    startLesson(card(true, 5, {"FlashingCards"}));
    auto& c = controller(3);
    // Has a picture and both clips but a single name, so the missing second name is its only
    // fault; the record after it has both names and lacks picture and clips.
    auto* nameless = record<ScriptableImageAssets>("things/nameless");
    nameless->imageAsset = sprite("pictures/nameless");
    nameless->objectName = {"nameless"};
    nameless->voiceOver = {clip("en/n", 1.0), clip("fil/n", 1.0)};
    auto* bare = record<ScriptableImageAssets>("things/bare");
    bare->objectName = {"bare", "hubad"};
    c.slotData.list("Fap5_1") = {nameless, bare};
    // A complete slot as the counterexample: four records for four cards, so no problem may
    // mention it.
    c.slotData.list("Csp14_1") = {thing("apple", "mansanas"), thing("cat", "pusa"), thing("dog", "aso"), thing("sun", "araw")};
    c.finishButton.reset();
    // The empty entry still counts as a card, which is why the short slot is reported as 2 records
    // for 4 cards.
    c.cards.push_back(nullptr);
    std::vector<std::string> problems;
    c.validateContent(problems);
    const std::vector<std::string> expected{
        "cards[3] names no card",
        "finishButton names no object",
        "content slot imageAssetsPoolForFAP7d_1 is empty",
        "content slot Fap5_1[0]: record \"things/nameless\" has no name in both languages",
        "content slot Fap5_1[1]: record \"things/bare\" has no picture",
        "content slot Fap5_1[1]: record \"things/bare\" has no voice-over in both languages",
        "content slot Fap5_1 holds 2 records for 4 cards",
    };
    // Only the presence of each message is checked; neither their order nor further reports, such
    // as those on other empty slots, matter here.
    for (const std::string& e : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), e), problems.end()) << e;
    for (const std::string& p : problems) EXPECT_EQ(p.find("Csp14_1"), std::string::npos) << p;
}

}  // namespace
}  // namespace dalawa::testing
