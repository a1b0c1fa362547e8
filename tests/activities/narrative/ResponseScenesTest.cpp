// The small response scenes in a running app on the virtual clock: the feeling check and its two
// faces, the sentence whose words are dragged into its blanks through the real input path, the places
// to explore; the language of the lesson, and content that is short of words, blanks, faces or clips.
#include <algorithm>
#include <string>

#include "../../shell/ActivityScene.h"
#include "activities/narrative/CompleteTheSentenceScene.h"
#include "activities/narrative/FAPFeedbackScene.h"
#include "activities/narrative/InteractablePlacesScene.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"

namespace dalawa::testing {
namespace {

// Plays three small activity scenes inside a running app and checks what the child sees and hears
// and what is journaled. A test opens a lesson first, then builds the end panel and the controller
// with its content, and only then steps, so the controller starts with its fields filled in. Taps
// and drags are scripted input, while places are explored by calling the controller directly.
// Results are read from the end panel, the play log, the visit counts and the journal on disk. The
// case loops leave each scene through LoadScene(1) and settle before the next case opens; the
// content bounds are checked without stepping at all.
class ResponseTest : public ActivityFixture {
protected:
    // The clips are put in place after the lesson has started and the play log is cleared last, so
    // the first entries a test reads are sounds made after the scene was opened.
    void open(const std::string& sceneName, bool fap) {
        startLesson(card(fap, 11, {sceneName}));
        // The index picks from lists held in language order: 0 takes the English entry, 1 the
        // Filipino one.
        gm().GameLanguage(fap ? 0 : 1);  // as the track buttons set it
        auto* am = AudioManager::instance.get();
        am->clickSFX = clip("click", 0.2);
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        engine().audio().clearPlayLog();
    }
    // A component of a type registered by another family, added by its registered name.
    rt::Component& addNamed(rt::GameObject& o, const char* type) {
        const rt::TypeInfo* t = rt::Registry::get().find(type);
        EXPECT_TRUE(t && t->makeComponent) << type;
        return o.addComponent(t->makeComponent());
    }
    // Reads the field through the type's registered description, as these tests know the dragging
    // components only by name. The cast relies on the field being an int. A null component or an
    // unknown field gives -1, which matches no expected index, as those start at 0.
    static int intField(const rt::Component* c, const char* field) {
        const rt::FieldInfo* f = c ? c->typeInfo().field(field) : nullptr;
        return f ? *static_cast<const int*>(f->at(static_cast<const void*>(c))) : -1;
    }
    // Clip names in the order of the play log, so front() is the first sound since the log was
    // cleared and back() the latest.
    std::vector<std::string> clipsOn(const std::string& channel) {
        std::vector<std::string> out;
        for (const auto& e : played(channel)) out.push_back(e.clip);
        return out;
    }
    // The activity_completed rows of the journal: scene, slot and wrong answers.
    std::vector<std::string> completions() {
        // The rows come from the data folder, not from the controller's memory, so a completion
        // counts here only once it can be read back. A row without a wrong-answer count shows -1,
        // which keeps it apart from a true 0.
        JournalContents c;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), c, error)) << error;
        std::vector<std::string> out;
        for (const auto& e : c.events)
            if (e.kind == "activity_completed")
                out.push_back(e.scene + " " + e.slot + " " + std::to_string(e.wrongAnswers.value_or(-1)));
        return out;
    }

    // ---- feeling check ----
    const ScriptableFAPFeedbackScene* feeling(const std::string& q) {
        auto* r = record<ScriptableFAPFeedbackScene>("feelings/" + q);
        r->question = q;
        return r;
    }
    // The controller finds the faces by tag; the name serves only the tap path. At 300 wide and
    // centred on -400 and 400, the two faces stay 500 apart edge to edge, so a tap meets one of
    // them.
    rt::GameObject& face(const std::string& name, const char* tag, rt::Vec2 pos) {
        rt::GameObject& f = uiObject(name, nullptr, pos, {300, 300});
        f.setTag(tag);
        f.addComponent<rt::Image>();
        f.addComponent<rt::Button>();
        return f;
    }
    // Either face can be left out to try a scene that lacks it. The buttons are not assigned to
    // the controller here; it has to find them when it starts.
    FAPFeedbackScene& feelingCheck(bool yes = true, bool no = true) {
        if (yes) face("Happy", "EmojiYes", {-400, 0});
        if (no) face("Sad", "EmojiNo", {400, 0});
        auto& c = uiObject("Controller", nullptr, {0, 0}, {10, 10}).addComponent<FAPFeedbackScene>();
        c.question = &label("Question", nullptr);
        return c;
    }

    // ---- sentence: word cards in a row at the bottom, blanks in a column above ----
    struct Sentence {
        CompleteTheSentenceScene* c;
        std::vector<rt::Component*> handlers;  // by card, before the shuffle
        // By blank from the top: pairs[i] sits on the object named Blank(i+1).
        std::vector<rt::Component*> pairs;
    };
    // The record's name is built from the number of words and the first word, so {"hands", "soap"}
    // becomes "sentences/2hands", the name an expected error below quotes. An empty list gives
    // "sentences/0".
    const ScriptableCompleteTheSentence* words(std::vector<std::string> answers, std::vector<std::string> parts = {}) {
        auto* r = record<ScriptableCompleteTheSentence>("sentences/" + std::to_string(answers.size()) +
                                                        (answers.empty() ? "" : answers[0]));
        r->answers = std::move(answers);
        r->sentence = std::move(parts);
        return r;
    }
    // Blanks are centred at y 350, 180 and 10 and are 130 high, which leaves 40 between them;
    // cards are centred at x -700, -300 and 100 and are 320 wide, which leaves 80. The lowest
    // blank ends at -55 and the cards begin at -345, so no card touches a blank before it is
    // dragged.
    Sentence sentence(int cards, int blanks, int parts = 0) {
        Sentence s;
        auto& c = uiObject("Controller", nullptr, {0, 0}, {10, 10}).addComponent<CompleteTheSentenceScene>();
        s.c = &c;
        for (int i = 0; i < blanks; ++i) {
            rt::GameObject& b = uiObject("Blank" + std::to_string(i + 1), nullptr, {300, 350 - 170.0f * i}, {360, 130});
            // The blank's picture takes no pointer hits, so it cannot get in the way of a card;
            // the collider of the same size marks the area of the blank.
            b.addComponent<rt::Image>().raycastTarget = false;
            b.addComponent<rt::BoxCollider2D>().size = {360, 130};
            s.pairs.push_back(&addNamed(b, "DraggingPair"));
            c.answerLocations.push_back(&b);
        }
        for (int i = 0; i < cards; ++i) {
            rt::GameObject& card = uiObject("Card" + std::to_string(i + 1), nullptr, {-700 + 400.0f * i, -400}, {320, 110});
            card.addComponent<rt::Image>();
            s.handlers.push_back(&addNamed(card, "DraggingHandler"));
            // The controller is given the labels, not the cards. Each label is a child of its
            // card, and that parent link is how the tests get from a word back to the card to
            // drag.
            c.choices.push_back(&label("Label", &card.transform()));
        }
        for (int i = 0; i < parts; ++i) c.sentenceParts.push_back(&label("Part" + std::to_string(i + 1), nullptr));
        return s;
    }
    // The card whose label shows word.
    std::string cardShowing(const Sentence& s, const std::string& word) {
        // The controller reorders choices when it starts, so the word has to be looked up after
        // the first step. A word that no label shows gives an empty name.
        for (const auto& l : s.c->choices)
            if (l && l->text() == word) return l->transform().parent()->gameObject().name();
        return "";
    }
    // Blanks count from 1 here, like their object names, so the blank of word i is i + 1.
    void drop(const std::string& cardName, int blank) {
        run("drag TestCanvas/" + cardName + " TestCanvas/Blank" + std::to_string(blank));
    }

    // ---- places ----
    const ScriptableInteractablePlaces* place(const std::string& name, std::vector<const rt::AudioClip*> voices) {
        // Voices stand in language order, English first. A list of one therefore makes a place
        // that is mute in a Filipino lesson.
        auto* p = record<ScriptableInteractablePlaces>("places/" + name);
        p->locationImage = sprite("pictures/" + name);
        p->voiceOver = std::move(voices);
        return p;
    }
    // The pictures are made before the list is moved into the controller, because the loop counts
    // the list. A null record still gets its picture.
    InteractablePlacesScene& places(std::vector<const ScriptableInteractablePlaces*> list) {
        auto& c = uiObject("Controller", nullptr, {0, 0}, {10, 10}).addComponent<InteractablePlacesScene>();
        for (std::size_t i = 0; i < list.size(); ++i)
            c.locationImageContainer.push_back(
                &uiObject("Place" + std::to_string(i + 1), nullptr, {-500 + 500.0f * i, 0}, {300, 300}).addComponent<rt::Image>());
        c.interactableSound = std::move(list);
        return c;
    }
};

// Neither face is a wrong answer: the journal row ends in 0 for Sad as well as for Happy. The
// choice itself shows only in the log, where "True" appears for Happy alone.
TEST_F(ResponseTest, EitherFaceCompletesTheFeelingCheckOnceWithoutCountingTheVisit) {
    struct Case {
        bool fap;
        const char* tap;  // the face tapped (twice)
        bool logsTrue;
    };
    for (Case k : {Case{true, "Happy", true}, Case{false, "Sad", false}, Case{true, "Sad", false}}) {
        open("Extra", k.fap);
        auto& panel = endPanel({phrase("Great!", 1.0)}, {phrase("Magaling!", 1.0)});
        auto& c = feelingCheck();
        c.feedbackByLanguage = {feeling("How do you feel?"), feeling("Ano ang nararamdaman mo?")};
        rt::LogCapture logs;
        // One step starts the controller, which chooses the question by language and fills in the
        // yes face and the next button that the fixture left unset.
        step();
        EXPECT_EQ(c.question->text(), k.fap ? "How do you feel?" : "Ano ang nararamdaman mo?");
        EXPECT_FALSE(panel.gameObject().activeSelf());
        EXPECT_EQ(c.yesEmoji.get(), engine().findWithTag("EmojiYes"));
        EXPECT_EQ(c.nextButton.get(), &panel.gameObject());
        run(std::string("tap TestCanvas/") + k.tap);
        run(std::string("tap TestCanvas/") + k.tap);
        EXPECT_TRUE(panel.gameObject().activeSelf()) << k.tap;
        EXPECT_TRUE(c.answered());
        EXPECT_EQ(clipsOn("AudioManager#1").front(), "click");
        EXPECT_EQ(logs.contains("True"), k.logsTrue) << k.tap;
        EXPECT_EQ(gm().GetRepeatableDict()["Extra"], 0);
        // The slot names the list and the index played, so a fap lesson gives "Extra
        // feedbackByLanguage[0] 0".
        EXPECT_EQ(completions().back(),
                  std::string("Extra feedbackByLanguage[") + (k.fap ? "0" : "1") + "] 0");
        // Counted after both taps on the face, so the comparison below concerns only the tap that
        // follows the end.
        const std::size_t rows = completions().size();
        run("tap TestCanvas/Happy");  // after the end: nothing more is journaled
        EXPECT_EQ(completions().size(), rows);
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ResponseTest, FeelingCheckWithoutFacesOrLanguageStaysSafe) {
    struct Case {
        bool yes, no;
        int language;  // the lesson's language index
        int records;   // how many of the English and Filipino records the list holds
        bool endsAtOnce;
        const char* question;
        const char* error;
    };
    // With no face there is nothing to tap, so the panel must open by itself; with one face, that
    // face must still end the check. Language 1 with a single record falls back to record 0, and
    // with no record the question keeps the text it was laid out with.
    const Case cases[] = {
        {false, false, 0, 2, true, "How?", "no button tagged \"EmojiYes\" or \"EmojiNo\""},
        {false, true, 0, 2, false, "How?", "only one face button"},
        {true, true, 1, 1, false, "How?", "feedbackByLanguage has no record for language index 1 (1 entries)"},
        {true, true, 0, 0, false, "as laid out", "neither scriptableFAPFeedbackScene nor feedbackByLanguage"},
    };
    for (const Case& k : cases) {
        open("Extra", true);
        // Replaces the index 0 set by open, and must come before the step in which the controller
        // reads it.
        gm().GameLanguage(k.language);
        auto& panel = endPanel({}, {});
        auto& c = feelingCheck(k.yes, k.no);
        c.question->setText("as laid out");
        const std::vector<const ScriptableFAPFeedbackScene*> both = {feeling("How?"), feeling("Paano?")};
        c.feedbackByLanguage.assign(both.begin(), both.begin() + k.records);
        rt::LogCapture logs;
        step();
        EXPECT_EQ(c.question->text(), k.question);
        EXPECT_TRUE(logs.containsError(k.error)) << k.error;
        EXPECT_EQ(panel.gameObject().activeSelf(), k.endsAtOnce) << k.error;
        // The case without a Sad face is the one that has already ended, so every case finishes
        // with the panel open.
        if (k.no) {
            run("tap TestCanvas/Sad");
            EXPECT_TRUE(panel.gameObject().activeSelf()) << k.error;
        }
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ResponseTest, EachWordFitsOnlyItsOwnBlankAndTheLastEndsTheSentence) {
    // One entry per visit: the cards of the words in answer order, for example "Card2Card1Card3"
    // when "hands" is on Card2.
    std::vector<std::string> layouts;
    for (int visit = 0; visit < 4; ++visit) {
        open("Fap1_DragToFields", true);
        auto& panel = endPanel({phrase("Great!", 1.0)}, {});
        Sentence s = sentence(3, 3, 4);
        s.c->scriptableCompleteTheSentence = words({"hands", "soap", "water"}, {"I wash my", "with", "and", "."});
        step();
        // An assertion that stops the test, because the loop below indexes three labels, answers
        // and pairs.
        ASSERT_EQ(s.c->wordsToPlace(), 3);
        EXPECT_EQ(s.c->sentenceParts[0]->text(), "I wash my");
        EXPECT_EQ(s.c->sentenceParts[3]->text(), ".");
        // Label i (in shuffled order) shows word i; its card's handler and blank i share the key i.
        std::string layout;
        for (int i = 0; i < 3; ++i) {
            const rt::Text* l = s.c->choices[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(l->text(), s.c->scriptableCompleteTheSentence->answers[static_cast<std::size_t>(i)]);
            const rt::Component* h = nullptr;
            // The handlers stay in card order while the labels are shuffled, so the right handler
            // is found by comparing its object with the label's parent.
            for (rt::Component* c : s.handlers) h = &c->gameObject() == &l->transform().parent()->gameObject() ? c : h;
            EXPECT_EQ(intField(h, "handlerIndex"), i);
            EXPECT_EQ(intField(s.pairs[static_cast<std::size_t>(i)], "pairIndex"), i);
            layout += cardShowing(s, l->text());
        }
        layouts.push_back(layout);

        const std::string hands = cardShowing(s, "hands"), soap = cardShowing(s, "soap"), water = cardShowing(s, "water");
        drop(soap, 1);  // a word in another word's blank comes back
        drop(water, 2);
        EXPECT_EQ(s.c->correctAnswers, 0);
        // Both misplaced words are counted although neither card stays in the blank; the same 2
        // comes back at the end of the journal row.
        EXPECT_EQ(s.c->wrongDrops(), 2);
        drop(hands, 1);
        drop(soap, 2);
        EXPECT_EQ(s.c->correctAnswers, 2);
        EXPECT_FALSE(panel.gameObject().activeSelf());
        drop(water, 3);
        EXPECT_EQ(s.c->correctAnswers, 3);
        EXPECT_TRUE(panel.gameObject().activeSelf());
        // World position times 100 gives canvas units. Blank3 is centred at 350 - 340 = 10, and
        // the card must rest within 1 unit of that, wherever in the blank it was let go.
        EXPECT_NEAR(engine().findByPath("TestCanvas/" + water)->transform().position().y * 100, 350 - 170.0f * 2, 1.0f) << "snapped";
        EXPECT_EQ(gm().GetRepeatableDict()["Fap1_DragToFields"], 0);
        // The slot has no index because the record was set directly instead of through
        // sentenceByLanguage.
        EXPECT_EQ(completions().back(), "Fap1_DragToFields scriptableCompleteTheSentence 2");
        gm().LoadScene(1);
        settle();
        advance(0.25);  // the next visit's shuffle starts at another time
    }
    // The shuffle is new on each visit: the words do not always sit on the same cards.
    EXPECT_NE(std::count(layouts.begin(), layouts.end(), layouts[0]), static_cast<long>(layouts.size()));
}

TEST_F(ResponseTest, SentenceShortOfWordsBlanksOrHandlersLeavesNoWordUnplaceable) {
    struct Case {
        int cards, blanks;
        std::vector<std::string> answers;
        int language;
        int toPlace;
        std::vector<std::string> hidden;  // objects the controller hides
        const char* error;
    };
    // The number to place is the smallest of cards, blanks and words: 3 cards, 2 blanks and 3
    // words give 2. What is left over is hidden, so the child is never left with a card or a blank
    // that has no partner. With no words the whole activity ends at once, and an unknown language
    // plays the Filipino record.
    const Case cases[] = {
        {3, 3, {"hands", "soap"}, 0, 2, {"Card?", "Blank3"}, "has no word; it is hidden"},
        {2, 3, {"hands", "soap"}, 0, 2, {"Blank3"}, "blank 3 of 3 (record \"sentences/2hands\") gets no word"},
        {3, 2, {"hands", "soap", "water"}, 0, 2, {"Card?"}, "has no blank with a DraggingPair; it is hidden"},
        {2, 2, {"hands", "soap", "water"}, 0, 2, {}, "has 3 words for 2 labels"},
        {2, 2, {}, 0, 0, {"Card1", "Card2", "Blank1", "Blank2"}, "lays out no word; the activity is skipped"},
        {2, 2, {"hands", "soap"}, 3, 2, {}, "Language index 3 names no language; playing in Filipino"},
    };
    for (const Case& k : cases) {
        open("Fap1_DragToFields", true);
        // Capturing starts before the language is set, so an error is caught whether it is logged
        // by that call or by the controller's start.
        rt::LogCapture logs;
        gm().GameLanguage(k.language);
        auto& panel = endPanel({}, {});
        Sentence s = sentence(k.cards, k.blanks);
        s.c->sentenceByLanguage = {words(k.answers), words({"kamay", "sabon"})};
        step();
        EXPECT_TRUE(logs.containsError(k.error)) << k.error;
        EXPECT_EQ(s.c->wordsToPlace(), k.toPlace) << k.error;
        for (const std::string& name : k.hidden) {
            if (name == "Card?") {  // the card that drew no word after the shuffle
                int shown = 0;
                // The shuffle decides which card is left without a word, so the visible cards are
                // counted instead of looked up by name.
                for (rt::Component* h : s.handlers) shown += h->gameObject().activeSelf();
                EXPECT_EQ(shown, k.toPlace) << k.error;
            } else {
                EXPECT_FALSE(engine().findByPath("TestCanvas/" + name)->activeSelf()) << name << ": " << k.error;
            }
        }
        // Every word laid out can be placed, and placing them all ends the activity.
        for (int i = 0; i < k.toPlace; ++i)
            drop(cardShowing(s, s.c->shownRecord()->answers[static_cast<std::size_t>(i)]), i + 1);
        // With nothing to place the loop above drops no card, so here the panel must have opened
        // on the first step.
        EXPECT_TRUE(panel.gameObject().activeSelf()) << k.error;
        EXPECT_TRUE(s.c->complete());
        gm().LoadScene(1);
        settle();
    }
}

// The end comes once the last new place has been heard (its clip and a pause); taps after that speak
// again but never put the end off, so a child who keeps tapping reaches it.
TEST_F(ResponseTest, PlacesEndOnceEveryPlaceWasHeard) {
    struct Case {
        bool fap;
        double lastClip;  // 0: the last place has no clip in the lesson's language
        const char* error;
    };
    for (Case k : {Case{true, 2.0, ""}, Case{false, 1.5, ""},
                   Case{false, 0, "Record \"places/store\": voiceOver has no entry 1 (it has 1)"}}) {
        open("Extra", k.fap);
        auto& panel = endPanel({}, {});
        // In the case with 0 the store has only an English clip, so the Filipino lesson finds no
        // voice for it. Exploring it must still count, or the activity could never end.
        const auto* store = k.lastClip > 0 ? place("store", {clip("en/store", k.lastClip), clip("fil/store", k.lastClip)})
                                           : place("store", {clip("en/store", 1)});
        auto& c = places({place("home", {clip("en/home", 1), clip("fil/home", 1)}), store});
        rt::LogCapture logs;
        step();
        EXPECT_EQ(c.locationImageContainer[1]->sprite, store->locationImage);
        // Exploring the same place twice counts as one place. The 5 s that follow outlast the
        // store's clip, which is 2 s at most, so a closed panel means that home is still missing.
        c.ExplorePlace(1);
        c.ExplorePlace(1);
        advance(5);
        EXPECT_FALSE(panel.gameObject().activeSelf()) << "one place is still unexplored";
        // An index outside the list is logged and explores nothing.
        c.ExplorePlace(7);
        EXPECT_TRUE(logs.containsError("ExplorePlace(7) names no place of 2"));
        c.ExplorePlace(0);  // the last new place: its clip is 1 s
        const double last = now();
        EXPECT_EQ(clipsOn("AudioManager#2").back(), k.fap ? "en/home" : "fil/home");
        advance(0.6);
        c.ExplorePlace(1);  // heard again, and again: the end does not wait for these
        // Store twice, home, then store again make 4 clips. When the store has no clip, only
        // home's is played.
        EXPECT_EQ(clipsOn("AudioManager#2").size(), k.lastClip > 0 ? 4u : 1u);
        double nextTap = last + 1.2;  // a tap every 1.2 s, as a child who keeps tapping
        // The condition does the tapping as well: it is asked again as the clock moves and taps
        // home whenever 1.2 s have passed, until the panel opens or 6 s run out.
        const double ended = timeWhen(
            [&] {
                if (panel.gameObject().activeSelf()) return true;
                if (now() >= nextTap) {
                    c.ExplorePlace(0);
                    nextTap += 1.2;
                }
                return false;
            },
            6);
        // The time runs from the first tap on home, so it is home's 1 s clip plus the pause in all
        // three cases, whatever the length of the store's clip. If later taps restarted the wait,
        // the end would come too late for this.
        EXPECT_NEAR(ended - last, 1.0 + InteractablePlacesScene::kPauseAfterClip, 2 * kFrame) << k.lastClip;
        if (*k.error) {
            EXPECT_TRUE(logs.containsError(k.error)) << k.error;
        }
        EXPECT_EQ(completions().back(), "Extra interactableSound 0");
        EXPECT_EQ(gm().GetRepeatableDict()["Extra"], 0);
        gm().LoadScene(1);
        settle();
    }
}

// The controller is asked for its problems without the scene being stepped, so this covers the
// laid-out content alone, before any shuffle or hiding.
TEST_F(ResponseTest, ValidatorReportsTheContentBounds) {
    struct Case {
        int cards, blanks;
        std::vector<std::string> answers;
        bool secondLanguage;
        const char* problem;  // "" when none
    };
    const Case cases[] = {
        {3, 3, {"a", "b", "c"}, true, ""},
        {3, 2, {"a", "b", "c"}, true, "2 blanks (answerLocations) for 3 word labels"},
        {3, 3, {"a", "b"}, true, "has 2 words for 3 word labels"},
        {2, 2, {"a", " "}, true, "word 2 is blank"},
        {2, 2, {"a", "b"}, false, "sentenceByLanguage holds 1 record"},
    };
    for (const Case& k : cases) {
        open("Fap1_DragToFields", true);
        Sentence s = sentence(k.cards, k.blanks);
        s.c->sentenceByLanguage = {words(k.answers)};
        if (k.secondLanguage) s.c->sentenceByLanguage.push_back(words(k.answers));
        std::vector<std::string> problems;
        s.c->validateContent(problems);
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        // A case may report more than one problem, so the expected text is searched for in all of
        // them. The sound case must report none.
        if (*k.problem) EXPECT_NE(all.find(k.problem), std::string::npos) << all;
        else EXPECT_EQ(all, "");
        gm().LoadScene(1);
        settle();
    }
    open("Extra", true);
    // One layout with three faults: home has only its English clip, the second place names no
    // record, and the line below takes away one of the two pictures.
    auto& c = places({place("home", {clip("en/home", 1)}), nullptr});
    c.locationImageContainer.pop_back();
    std::vector<std::string> problems;
    c.validateContent(problems);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("1 pictures (locationImageContainer) for 2 places"), std::string::npos) << all;
    EXPECT_NE(all.find("needs an English and a Filipino voice-over"), std::string::npos) << all;
    EXPECT_NE(all.find("interactableSound[1] names no record"), std::string::npos) << all;
}

}  // namespace
}  // namespace dalawa::testing
