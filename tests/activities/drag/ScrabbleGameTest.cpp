// Letter tiles in a running app: the letters of a word (upper case, composed, "NG" in Filipino),
// the slot table, slots and tiles built from the template, wrong and right drops through the real
// input path, the pauses between records on the virtual clock, the clue, the scrolling strip, the
// mended content faults and the validator's checks.
#include <algorithm>
#include <map>
#include <string>

#include "../../shell/ActivityScene.h"
#include "activities/drag/ScrabbleAnswerData.h"
#include "activities/drag/ScrabbleGameHandler.h"
#include "activities/drag/ScrabbleGameManager.h"
#include "activities/drag/ScrabbleScrollHandler.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"
#include "shell/HoldToHear.h"

namespace dalawa::testing {
namespace {

using Letters = std::vector<std::string>;

TEST(ScrabbleLetters, WordsBecomeUpperCaseLettersAsTheirReadersCountThem) {
    struct Case {
        const char* word;
        bool filipino;
        Letters letters;
    };
    const Case cases[] = {
        {"aso", true, {"A", "S", "O"}},
        {"Bangka", true, {"B", "A", "NG", "K", "A"}},
        {"bangka", false, {"B", "A", "N", "G", "K", "A"}},
        {"ngipin", true, {"NG", "I", "P", "I", "N"}},
        {"mangga", true, {"M", "A", "NG", "G", "A"}},  // ng, then a g of its own
        {"NGiti", true, {"NG", "I", "T", "I"}},
        {"ni\xc3\xb1o", false, {"N", "I", "\xc3\x91", "O"}},            // ñ is one letter: Ñ
        {"nin\xcc\x83o", true, {"N", "I", "\xc3\x91", "O"}},            // n + combining tilde, composed
        {"x\xcc\x83y", false, {"X\xcc\x83", "Y"}},                       // a mark with no composed form stays on its letter
        {"ice cream", false, {"I", "C", "E", " ", "C", "R", "E", "A", "M"}},  // a blank is a letter too
        {"", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrabbleGameManager::LettersOf(c.word, c.filipino), c.letters) << c.word << " filipino=" << c.filipino;
}


class ScrabbleTest : public ActivityFixture {
protected:
    rt::GameObject* first_ = nullptr;
    rt::GameObject* second_ = nullptr;
    rt::GameObject* row_ = nullptr;
    rt::GameObject* viewport_ = nullptr;
    rt::RectTransform* strip_ = nullptr;
    rt::GameObject* cluePanel_ = nullptr;
    rt::Text* clueWord_ = nullptr;
    rt::Image* cluePicture_ = nullptr;
    const rt::Sprite* done_ = nullptr;
    const rt::Sprite* empty_ = nullptr;

    rt::GameObject& rowObject(const std::string& name, rt::Transform* parent, rt::Vec2 pos, rt::Vec2 size) {
        rt::GameObject& o = uiObject(name, parent, pos, size);
        auto& layout = o.addComponent<rt::HorizontalLayoutGroup>();
        layout.spacing = 10;
        layout.childAlignment = rt::TextAlign::MiddleCenter;
        return o;
    }

    // The scene of the activity, built as the demo's is: rows above, the clipped strip below.
    ScrabbleGameManager& openField(bool fap, int lesson, float viewportWidth = 1400) {
        startLesson(card(fap, lesson, {"ScrabbleGame"}));
        auto* am = AudioManager::instance.get();
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        engine().audio().clearPlayLog();
        endPanel({}, {});
        done_ = sprite("ui/tile");
        empty_ = sprite("ui/slot");
        rt::GameObject& templates = uiObject("Templates", nullptr, {0, 0}, {10, 10});
        rt::GameObject& tpl = uiObject("Card", &templates.transform(), {0, 0}, {100, 100});
        tpl.addComponent<rt::Image>().sprite = done_;
        tpl.addComponent<rt::BoxCollider2D>().size = {100, 100};
        label("Label", &tpl.transform()).raycastTarget = false;
        templates.setActive(false);

        first_ = &rowObject("First", nullptr, {0, 300}, {1600, 120});
        second_ = &rowObject("Second", nullptr, {0, 120}, {1600, 120});
        viewport_ = &uiObject("Viewport", nullptr, {0, -300}, {viewportWidth, 140});
        viewport_->addComponent<rt::Image>();
        viewport_->addComponent<rt::RectMask>();
        rt::GameObject& strip = uiObject("Strip", &viewport_->transform(), {0, 0}, {0, 0});
        strip_ = strip.rectTransform();
        strip_->anchorMin = {0, 0};
        strip_->anchorMax = {1, 1};
        strip_->pivot = {0, 0.5f};
        row_ = &rowObject("Row", &strip.transform(), {0, 0}, {0, 0});
        row_->rectTransform()->anchorMin = {0, 0};
        row_->rectTransform()->anchorMax = {1, 1};

        cluePanel_ = &uiObject("CluePanel", nullptr, {0, 0}, {800, 500});
        rt::GameObject& clueCard = uiObject("ClueCard", &cluePanel_->transform(), {0, 0}, {600, 400});
        cluePicture_ = &uiObject("Picture", &clueCard.transform(), {0, 60}, {200, 200}).addComponent<rt::Image>();
        clueWord_ = &label("Word", &clueCard.transform());

        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& sg = o.addComponent<ScrabbleGameManager>();
        sg.answerSprite = empty_;
        sg.firstRowParent = &first_->transform();
        sg.secondRowParent = &second_->transform();
        sg.choicesRowParent = &row_->transform();
        sg.activityFrame = &canvas().transform();
        sg.cardTemplate = &tpl;
        sg.clueCard = &clueCard;
        sg.cluePanel = cluePanel_;
        sg.choicesContainerRect = strip_;
        viewport_->addComponent<ScrabbleScrollHandler>().scrabbleGameManager = &sg;
        return sg;
    }
    ScriptableScrabbleAssets* words(const std::string& id, std::vector<std::string> answers) {
        auto* r = record<ScriptableScrabbleAssets>("scrabble/" + id);
        r->answers = std::move(answers);
        return r;
    }
    template <class T>
    std::vector<T*> shownIn(rt::GameObject& parent) {
        std::vector<T*> out;
        for (rt::Transform* c : parent.transform().children())
            if (c->gameObject().activeSelf())
                if (T* t = c->gameObject().getComponent<T>()) out.push_back(t);
        return out;
    }
    std::vector<ScrabbleGameHandler*> tiles() { return shownIn<ScrabbleGameHandler>(*row_); }
    std::vector<ScrabbleAnswerData*> slotsOf(rt::GameObject& row) { return shownIn<ScrabbleAnswerData>(row); }
    Letters lettersOf(const std::vector<ScrabbleAnswerData*>& slots) {
        Letters out;
        for (auto* s : slots) out.push_back(s->letter);
        return out;
    }
    rt::Vec2 canvasPosOf(const rt::Component& c) { return c.transform().position().xy() * 100.0f; }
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
    bool filled(const ScrabbleAnswerData& s) {
        const rt::Text* t = s.transform().child(0)->gameObject().getComponent<rt::Text>();
        return t->enabled() && s.gameObject().getComponent<rt::Image>()->sprite == done_;
    }
    // Drops a tile of each slot's letter on the slots of one row, in order, calling before() ahead of each.
    template <class F>
    void fillRow(rt::GameObject& row, F before) {
        for (ScrabbleAnswerData* slot : slotsOf(row)) {
            before();
            ScrabbleGameHandler* tile = nullptr;
            for (auto* t : tiles())
                if (t->handlerName == slot->letter) tile = t;
            ASSERT_TRUE(tile) << "no tile left for " << slot->letter;
            dragTo(canvasPosOf(*tile), canvasPosOf(*slot));
            ASSERT_TRUE(filled(*slot)) << slot->letter;
        }
    }
    // Drops a tile of each slot's letter on that slot, slot by slot, first row first.
    void fillEverySlot() {
        for (rt::GameObject* row : {first_, second_})
            for (ScrabbleAnswerData* slot : slotsOf(*row)) {
                ScrabbleGameHandler* tile = nullptr;
                for (auto* t : tiles())
                    if (t->handlerName == slot->letter) tile = t;
                ASSERT_TRUE(tile) << "no tile left for " << slot->letter;
                dragTo(canvasPosOf(*tile), canvasPosOf(*slot));
            }
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : played("AudioManager#1")) out.push_back(e.clip);
        return out;
    }
};

TEST_F(ScrabbleTest, TheSlotTableChoosesByTrackAndLesson) {
    struct Case {
        bool fap;
        int lesson;
        const char* slot;
    };
    for (const Case& c : {Case{true, 21, "Fap21"}, Case{true, 26, "Fap26_1"}, Case{true, 41, "Fap41_2"},
                          Case{true, 22, "Fap22_2"}, Case{true, 3, "Fap22_2"}, Case{false, 21, "Fap22_2"},
                          Case{false, 41, "Fap22_2"}}) {
        const std::string where = std::string(c.fap ? "FAP" : "CSP") + std::to_string(c.lesson);
        rt::LogCapture logs;
        ScrabbleGameManager& sg = openField(c.fap, c.lesson);
        std::map<std::string, ScrabbleGameManager::Slot*> slots{
            {"Fap21", &sg.slotData.list("Fap21")}, {"Fap22_2", &sg.slotData.list("Fap22_2")}, {"Fap26_1", &sg.slotData.list("Fap26_1")}, {"Fap41_2", &sg.slotData.list("Fap41_2")}};
        for (auto& [name, slot] : slots) *slot = {words(name, {name, "x"})};
        step();
        ASSERT_TRUE(sg.currentScrabbleAsset) << where;
        EXPECT_EQ(sg.currentScrabbleAsset->answers[0], c.slot) << where;
        EXPECT_EQ(sg.selectedPoolName(), c.slot) << where;
        EXPECT_EQ(logs.count("CESP"), c.fap ? 0u : 1u) << where;
        gm().LoadScene(1);
        settle();
    }
}

// Slots and tiles from the template: the letters of both words, upper case, slots hidden and empty,
// tiles shuffled with their colliders off; a wrong tile goes back to the front of the row; each
// slot takes one tile; the journal has the visit's wrong drops.
TEST_F(ScrabbleTest, ARecordIsBuiltFromTheTemplateAndPlayedToTheEnd) {
    ScrabbleGameManager& sg = openField(false, 22);
    sg.slotData.list("Fap22_2") = {words("fil", {"Aso", "ngipin"})};
    step(2);
    const Letters first{"A", "S", "O"}, second{"NG", "I", "P", "I", "N"};
    EXPECT_EQ(sg.firstRowAnswer, first);
    EXPECT_EQ(sg.secondRowAnswer, second);
    EXPECT_EQ(sg.maxCorrectAnswers, 8);
    EXPECT_EQ(lettersOf(slotsOf(*first_)), first);
    EXPECT_EQ(lettersOf(slotsOf(*second_)), second);
    for (rt::GameObject* row : {first_, second_})
        for (ScrabbleAnswerData* s : slotsOf(*row)) {
            EXPECT_EQ(s->rowLoc, row == first_ ? "first" : "second");
            EXPECT_EQ(s->gameObject().name(), "firstRow-" + s->letter);
            EXPECT_EQ(s->spriteDone, done_);
            EXPECT_EQ(s->gameObject().getComponent<rt::Image>()->sprite, empty_);
            const rt::Text* t = s->transform().child(0)->gameObject().getComponent<rt::Text>();
            EXPECT_EQ(t->text(), s->letter);
            EXPECT_FALSE(t->enabled()) << s->letter;
        }
    Letters tileLetters, all = first;
    all.insert(all.end(), second.begin(), second.end());
    for (ScrabbleGameHandler* t : tiles()) {
        tileLetters.push_back(t->handlerName);
        EXPECT_EQ(t->gameObject().name(), "choicesRow-" + t->handlerName);
        EXPECT_EQ(t->transform().child(0)->gameObject().getComponent<rt::Text>()->text(), t->handlerName);
        EXPECT_FALSE(t->gameObject().getComponent<rt::BoxCollider2D>()->enabled());
    }
    EXPECT_NE(tileLetters, all) << "the tiles are in the words' order";
    Letters sortedTiles = tileLetters, sortedAll = all;
    std::sort(sortedTiles.begin(), sortedTiles.end());
    std::sort(sortedAll.begin(), sortedAll.end());
    EXPECT_EQ(sortedTiles, sortedAll);

    // A wrong tile: back into the row as its first tile, the wrong sound, counted.
    ScrabbleGameHandler* wrong = nullptr;
    for (auto* t : tiles())
        if (t->handlerName != "A" && t != tiles().front()) wrong = t;
    ASSERT_TRUE(wrong);
    dragTo(canvasPosOf(*wrong), canvasPosOf(*slotsOf(*first_)[0]));
    EXPECT_EQ(wrong->transform().parent(), &row_->transform());
    EXPECT_EQ(wrong->transform().siblingIndex(), 0);
    EXPECT_TRUE(wrong->gameObject().activeSelf());
    EXPECT_FALSE(filled(*slotsOf(*first_)[0]));
    EXPECT_EQ(sg.currentCorrectLetters, 0);
    EXPECT_EQ(sg.wrongDrops(), 1);
    EXPECT_EQ(sounds(), Letters{"wrong"});

    fillEverySlot();
    for (rt::GameObject* row : {first_, second_})
        for (ScrabbleAnswerData* s : slotsOf(*row)) EXPECT_TRUE(filled(*s)) << s->letter;
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(sg.currentCorrectLetters, 8);
    EXPECT_EQ(sounds().size(), 9u);
    advance(1.1);
    EXPECT_TRUE(sg.next()->activeSelf());
    JournalContents c;
    std::string error;
    ASSERT_TRUE(Journal::read(dataDir(), c, error)) << error;
    ASSERT_FALSE(c.events.empty());
    const JournalEvent& e = c.events.back();
    EXPECT_EQ(e.slot, "Fap22_2");
    ASSERT_TRUE(e.wrongAnswers);
    EXPECT_EQ(*e.wrongAnswers, 1);
}

// Upper and lower case: tiles fit only slots of their own letter, exactly; a filled slot takes no
// second tile of its letter (the record would otherwise end with the other slot still empty).
TEST_F(ScrabbleTest, TilesFitSlotsOfTheirOwnLetterOnly) {
    ScrabbleGameManager& sg = openField(true, 21);
    sg.slotData.list("Fap21") = {words("en", {"aa", "b"})};
    step(2);
    auto slots = slotsOf(*first_);
    ASSERT_EQ(lettersOf(slots), (Letters{"A", "A"}));
    ScrabbleGameHandler* b = nullptr;
    std::vector<ScrabbleGameHandler*> as;
    for (auto* t : tiles()) {
        if (t->handlerName == "B") b = t;
        else as.push_back(t);
    }
    ASSERT_TRUE(b);
    ASSERT_EQ(as.size(), 2u);
    dragTo(canvasPosOf(*b), canvasPosOf(*slots[0]));
    EXPECT_FALSE(filled(*slots[0]));
    dragTo(canvasPosOf(*as[0]), canvasPosOf(*slots[0]));
    dragTo(canvasPosOf(*as[1]), canvasPosOf(*slots[0]));
    EXPECT_TRUE(filled(*slots[0]));
    EXPECT_FALSE(filled(*slots[1]));
    EXPECT_EQ(sg.currentCorrectLetters, 1);
    EXPECT_EQ(sg.wrongDrops(), 2);
    ASSERT_TRUE(as[1]->gameObject().activeSelf());  // back in the row, for the empty slot
    dragTo(canvasPosOf(*as[1]), canvasPosOf(*slots[1]));
    EXPECT_TRUE(filled(*slots[1]));
    EXPECT_EQ(sg.currentCorrectLetters, 2);
}

// On the virtual clock: the next record 2 s after the last letter, the end panel 1 s after the last
// record's; the old slots are hidden, not destroyed, and the driver's paths reach the shown ones.
TEST_F(ScrabbleTest, RecordsFollowAfterTwoSecondsAndTheEndPanelAfterOne) {
    ScrabbleGameManager& sg = openField(true, 41);
    sg.slotData.list("Fap41_2") = {words("one", {"cat", "dog"}), words("two", {"cow", "hen"})};
    step(2);
    const ScriptableScrabbleAssets* firstRecord = sg.currentScrabbleAsset;
    fillEverySlot();
    const double last = now();
    const double nextAt = timeWhen([&] { return sg.currentScrabbleAsset != firstRecord; });
    EXPECT_NEAR(nextAt - last, 2.0, 1.5 / 60);
    EXPECT_FALSE(sg.next()->activeSelf());
    EXPECT_EQ(sg.currentCorrectLetters, 0);
    step();
    EXPECT_EQ(slotsOf(*first_).size(), 3u);
    EXPECT_EQ(first_->transform().childCount(), 6u);  // the first record's slots stay, hidden
    const std::string shown = sg.firstRowAnswer[0];
    run("expect-active TestCanvas/First/firstRow-" + shown + " true");
    fillEverySlot();
    const double done = now();
    const double endAt = timeWhen([&] { return sg.next()->activeSelf(); });
    EXPECT_NEAR(endAt - done, 1.0, 1.5 / 60);
}

// Mended faults: nothing in the slot, entries naming no record, a record of one word and one of no
// letters: each logged naming slot and record; the playable ones are played, and the visit ends.
TEST_F(ScrabbleTest, ContentFaultsAreLoggedAndPassedOver) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> records;  // {"<null>"} for an entry naming no record
        std::vector<const char*> errors;
        int rowsToPlay;  // rows the child fills; -1: nothing is laid out
    };
    const Case cases[] = {
        {"empty slot", {}, {"content slot Fap22_2 is empty for lesson 5"}, -1},
        {"no record", {{"<null>"}, {"sun", "moon"}}, {"names no record; it is passed over"}, 2},
        {"one word", {{"sun"}}, {"\"scrabble/one word0\" has 1 of its two words; only the first row"}, 1},
        {"no letters", {{"", ""}, {}}, {"has no letter to place", "has 0 of its two words",
                                         "content slot Fap22_2 holds no record to play"}, -1},
    };
    for (const Case& c : cases) {
        rt::LogCapture logs;
        ScrabbleGameManager& sg = openField(false, 5);
        int k = 0;
        for (const auto& words_ : c.records)
            sg.slotData.list("Fap22_2").push_back(words_ == std::vector<std::string>{"<null>"}
                                     ? nullptr
                                     : words(std::string(c.name) + std::to_string(k++), words_));
        step(2);
        if (c.rowsToPlay < 0) {
            for (const char* e : c.errors) EXPECT_TRUE(logs.containsError(e)) << c.name << ": " << e;
            EXPECT_TRUE(tiles().empty()) << c.name;
            EXPECT_TRUE(sg.next()->activeSelf()) << c.name;  // skipped: Next leads on
            EXPECT_TRUE(logs.containsError("the activity is skipped")) << c.name;
            // Back still leads out of the lesson.
            back();
            EXPECT_EQ(scene(), "CSPSelectionScreen") << c.name;
            continue;
        }
        EXPECT_EQ(int(!slotsOf(*first_).empty()) + int(!slotsOf(*second_).empty()), c.rowsToPlay) << c.name;
        fillEverySlot();
        advance(2.1);  // 1 s after the last record, 2 s when an entry after it was passed over
        EXPECT_TRUE(sg.next()->activeSelf()) << c.name;
        for (const char* e : c.errors) EXPECT_TRUE(logs.containsError(e)) << c.name << ": " << e;
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ScrabbleTest, TheClueShowsAndSpeaksBothWordsInTurn) {
    struct Case {
        std::vector<double> clips;  // lengths; 0: an empty entry
        double firstFor, secondFor;
        bool usinte1, usinte2;
    };
    for (const Case& c : {Case{{}, 2.25, 2.25, false, false}, Case{{0.8}, 1.05, 1.05, true, false},
                          Case{{0, 1.5}, 2.25, 1.75, false, true}, Case{{0.5, 1.0}, 0.75, 1.25, true, true}}) {
        const std::string where = std::to_string(c.clips.size()) + " clips, first " + std::to_string(c.firstFor);
        ScrabbleGameManager& sg = openField(true, 26);
        auto* r = words("clue", {"sun", "moon"});
        for (double len : c.clips) r->answersClip.push_back(len > 0 ? clip("en/w" + std::to_string(len), len) : nullptr);
        r->answersPicture = {sprite("things/sun")};
        sg.slotData.list("Fap26_1") = {r};
        cluePanel_->setActive(false);
        step(2);
        rt::LogCapture logs;
        const double t0 = now();
        sg.ShowClueInfo();
        EXPECT_TRUE(cluePanel_->activeSelf()) << where;
        EXPECT_EQ(clueWord_->text(), "sun") << where;
        EXPECT_EQ(cluePicture_->sprite, r->answersPicture[0]) << where;
        sg.ShowClueInfo();  // pressed again while it shows: no second run
        const double second = timeWhen([&] { return clueWord_->text() == "moon"; });
        EXPECT_NEAR(second - t0, c.firstFor, 1.5 / 60) << where;
        EXPECT_FALSE(cluePicture_->enabled()) << where;  // no picture for the second word
        const double hidden = timeWhen([&] { return !cluePanel_->activeSelf(); });
        EXPECT_NEAR(hidden - second, c.secondFor, 1.5 / 60) << where;
        EXPECT_EQ(logs.count("USINTE 1"), c.usinte1 ? 1u : 0u) << where;
        EXPECT_EQ(logs.count("USINTE 2"), c.usinte2 ? 1u : 0u) << where;
        EXPECT_EQ(played("AudioManager#2").size(), static_cast<std::size_t>(c.usinte1 + c.usinte2)) << where;
        engine().audio().clearPlayLog();
        gm().LoadScene(1);
        settle();
    }
}

// Each row's word is shown as its picture from the start (none where the record has none); a row is
// cheered once, with its sound and a hop, when its last slot is filled, and not before; the next
// record brings its own pictures and cheers again.
TEST_F(ScrabbleTest, EachRowShowsItsPictureAndAFinishedWordIsCheered) {
    ScrabbleGameManager& sg = openField(true, 21);
    rt::Image& firstPicture = uiObject("FirstPicture", nullptr, {-700, 300}, {120, 120}).addComponent<rt::Image>();
    rt::Image& secondPicture = uiObject("SecondPicture", nullptr, {-700, 120}, {120, 120}).addComponent<rt::Image>();
    sg.firstRowPicture = &firstPicture;
    sg.secondRowPicture = &secondPicture;
    sg.wordDoneSFX = clip("cheer", 0.6);
    auto* one = words("one", {"ox", "bee"});
    one->answersPicture = {sprite("things/ox"), sprite("things/bee")};
    auto* two = words("two", {"hen", "cow"});
    two->answersPicture = {sprite("things/hen")};  // none for its second word
    sg.slotData.list("Fap21") = {one, two};
    step(2);
    auto cheers = [&] { return played("AudioManager#3").size(); };
    auto picturesMatch = [&](const ScriptableScrabbleAssets& r) {
        for (std::size_t w : {0u, 1u}) {
            rt::Image& p = w == 0 ? firstPicture : secondPicture;
            const rt::Sprite* expected = w < r.answersPicture.size() ? r.answersPicture[w] : nullptr;
            EXPECT_EQ(p.sprite, expected) << r.id << " word " << w;
            EXPECT_EQ(p.gameObject().activeSelf(), expected != nullptr) << r.id << " word " << w;
            ASSERT_TRUE(p.gameObject().getComponent<SpokenWord>()) << r.id << " word " << w;
            EXPECT_EQ(p.gameObject().getComponent<SpokenWord>()->text, r.answers[w]) << r.id << " word " << w;
        }
    };
    for (int record = 0; record < 2; ++record) {
        const ScriptableScrabbleAssets* r = sg.currentScrabbleAsset;
        ASSERT_TRUE(r);
        picturesMatch(*r);
        EXPECT_FALSE(sg.rowCheered(0));
        EXPECT_FALSE(sg.rowCheered(1));
        const std::size_t before = cheers();
        fillRow(*first_, [&] { EXPECT_EQ(cheers(), before) << r->id << ": cheered before the word's last letter"; });
        EXPECT_EQ(cheers(), before + 1) << r->id;
        EXPECT_EQ(played("AudioManager#3").back().clip, "cheer");
        EXPECT_TRUE(sg.rowCheered(0));
        EXPECT_FALSE(sg.rowCheered(1));
        advance(0.15);
        EXPECT_GT(first_->transform().localScale().x, 1.05f) << r->id << ": the finished row hops";
        EXPECT_FLOAT_EQ(second_->transform().localScale().x, 1.0f) << r->id;
        advance(0.5);
        EXPECT_FLOAT_EQ(first_->transform().localScale().x, 1.0f) << r->id << ": and lands";
        fillRow(*second_, [] {});
        EXPECT_EQ(cheers(), before + 2) << r->id;
        EXPECT_TRUE(sg.rowCheered(1));
        if (record == 0) timeWhen([&] { return sg.currentScrabbleAsset != r; });
        step();  // the new rows are laid out
    }

    // The validator asks for a picture of every word once the scene has row pictures.
    std::vector<std::string> problems;
    sg.validateContent(problems);
    std::erase_if(problems, [](const std::string& p) { return p.find("picture") == std::string::npos; });
    const std::size_t at = sg.slotData.list("Fap21")[0] == two ? 0 : 1;
    EXPECT_EQ(problems, std::vector<std::string>{"content slot Fap21[" + std::to_string(at) +
                                                 "]: record \"scrabble/two\": word 2 has no picture to stand beside its row"});
}

// The strip is as wide as its tiles; the arrows move it 100 units while it is within its bounds
// (so it may end up to 100 beyond either), and a finger dragged along the viewport scrolls it too,
// never past an end.
TEST_F(ScrabbleTest, TheTileStripScrollsByArrowsAndByDragging) {
    ScrabbleGameManager& sg = openField(true, 21, 500);
    sg.slotData.list("Fap21") = {words("long", {"butterfly", "rainbow"})};  // 16 tiles of 100 and 15 gaps of 10: 1750
    step(2);
    EXPECT_NEAR(strip_->size().x, 1750, 0.01);
    EXPECT_NEAR(sg.containerRectPos, 1250, 0.01);
    std::vector<float> xs;
    for (int i = 0; i < 15; ++i) {
        sg.MoveContainerRight();
        xs.push_back(strip_->anchoredPosition.x);
    }
    EXPECT_FLOAT_EQ(xs[0], -100);
    EXPECT_FLOAT_EQ(xs[12], -1300);  // -1200 was still within the bound: one more step beyond it
    EXPECT_FLOAT_EQ(xs[14], -1300);
    sg.MoveContainerLeft();
    EXPECT_FLOAT_EQ(strip_->anchoredPosition.x, -1200);
    for (int i = 0; i < 14; ++i) sg.MoveContainerLeft();
    EXPECT_FLOAT_EQ(strip_->anchoredPosition.x, 100);
    // The first tile sits at the viewport's left end when the strip is at 0; dragging the viewport
    // (where no tile lies) moves the strip with the finger.
    strip_->anchoredPosition = {0, 0};
    step();
    engine().events().queue({rt::PointerAction::Down, screenOf({0, -362})});  // the viewport's edge, below the tiles
    step();
    engine().events().queue({rt::PointerAction::Move, screenOf({-300, -362})});
    step();
    EXPECT_NEAR(strip_->anchoredPosition.x, -300, 0.01);
    engine().events().queue({rt::PointerAction::Move, screenOf({-900, -362})});
    step();
    engine().events().queue({rt::PointerAction::Move, screenOf({-900 - 1000, -362})});
    step();
    EXPECT_NEAR(strip_->anchoredPosition.x, -1250, 0.01);  // held at the strip's far end
    engine().events().queue({rt::PointerAction::Up, screenOf({-900, -362})});
    step();
    // A tile clipped off the viewport is not reached: the tap goes to what lies under it.
    strip_->anchoredPosition = {0, 0};
    step();
    ScrabbleGameHandler* hidden = nullptr;
    for (auto* t : tiles())
        if (canvasPosOf(*t).x > 400) hidden = t;
    ASSERT_TRUE(hidden);
    EXPECT_NE(engine().events().raycast(screenOf(canvasPosOf(*hidden))), &hidden->gameObject());
}

TEST_F(ScrabbleTest, TheValidatorReportsTheContentBounds) {
    ScrabbleGameManager& sg = openField(true, 21);
    sg.slotData.list("Fap21") = {words("a", {"cat"}), nullptr};
    sg.slotData.list("Fap22_2") = {words("b", {"", " dog"})};
    auto* c = words("c", {"sun", "moon"});
    c->answersClip = {nullptr, nullptr, nullptr};
    sg.slotData.list("Fap26_1") = {c};
    sg.cardTemplate.reset();
    std::vector<std::string> problems;
    sg.validateContent(problems);
    const std::vector<std::string> expected{
        "cardTemplate names no object",
        "content slot Fap21[0]: record \"scrabble/a\" has 1 of its two words",
        "content slot Fap21[1] names no record",
        "content slot Fap26_1[0]: record \"scrabble/c\" has more spoken words than words",
        "content slot Fap41_2 is empty",
        "content slot Fap22_2[0]: record \"scrabble/b\": word 1 is empty",
        "content slot Fap22_2[0]: record \"scrabble/b\": word 2 \" dog\" begins or ends with a blank, which becomes a tile",
    };
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace dalawa::testing
