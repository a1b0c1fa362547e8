// The one-question picture activities in a running app: slot tables, the answer check, the time
// from a right tap to the next question, the tints, repeated taps and what broken content does.
#include <algorithm>

#include "../../shell/ActivityScene.h"
#include "activities/choice/MCOneQuestionThreeImageGM.h"
#include "activities/choice/MCOneQuestionTwoImageGM.h"

namespace dalawa::testing {
namespace {

const rt::Color kWhite{1, 1, 1, 1};

// Tests here share one order: lesson(), then controller(), then the records put into slotData,
// then step(). The controller picks its slot and shows a question on that step, so content added
// later would miss the first board.
class PictureChoiceTest : public ActivityFixture {
protected:
    // A question whose text names it, offering things named by their English names.
    template <class R>
    R* questionRecord(const std::string& name, std::string answer, const std::vector<std::string>& things,
                      double voiceLength = 0.5) {
        // The "questions/" path is what the error messages quote, while the bare name becomes the
        // question text, so a test can read from the label which record is on show.
        auto* r = record<R>("questions/" + name);
        r->question = name;
        r->answer = std::move(answer);
        // Each thing gets a Filipino name made from the English one, "b" giving "b-fil", so a test
        // can tell which language an answer was compared in. The voice length sets how long a
        // right tap waits.
        for (const auto& t : things) r->objects.push_back(thing(t, t + "-fil", voiceLength));
        return r;
    }

    // The controller with its answer buttons (tint, picture, name), wired as the scene data wires them.
    template <class GM>
    GM& controller(int answers) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<GM>();
        c.question = &label("Question", nullptr);
        // The listener tests this reference before the call, so a tap does nothing when it is
        // empty.
        rt::Ref<GM> self = &c;
        for (int i = 0; i < answers; ++i) {
            // Centres at -400, 0 and 400 with a width of 300 leave gaps of 100, so a tap on one
            // answer cannot land on its neighbour.
            rt::GameObject& b = uiObject("Answer" + std::to_string(i + 1), nullptr, {-400.0f + 400 * i, -150}, {300, 300});
            b.addComponent<rt::Image>();
            auto& button = b.addComponent<rt::Button>();
            // The picture must be made before the name: the tests reach them by position, child 0
            // for the picture and child 1 for the name.
            uiObject("Picture", &b.transform(), {0, 40}, {200, 200}).addComponent<rt::Image>();
            rt::Ref<rt::Text> name = &label("Name", &b.transform());
            button.onClick.addListener([self, name] {
                if (self) self->CheckAnswer(name.get());
            });
            c.choices.push_back(&b);
        }
        return c;
    }

    // Compares the shown text exactly, without trimming or folding, and returns the first match.
    // An empty name therefore finds the first blank button. Buttons that do not exist are skipped,
    // so it also serves scenes with two answers.
    rt::GameObject* buttonNamed(const std::string& name) {
        for (int i = 1; i <= 3; ++i)
            if (auto* o = engine().findByPath("TestCanvas/Answer" + std::to_string(i)))
                if (o->transform().child(1)->gameObject().getComponent<rt::Text>()->text() == name) return o;
        return nullptr;
    }
    // A name that is not on the board gives a default colour rather than a failure, so ask only
    // while the question that shows it is still up.
    rt::Color tintOf(const std::string& name) {
        rt::GameObject* b = buttonNamed(name);
        return b ? b->getComponent<rt::Image>()->color : rt::Color{};
    }
    void tapAnswer(const std::string& name) { run("tap text:\"" + name + "\""); }
    // Starts a lesson of the track in its language, as the track buttons do.
    void lesson(bool fap, int index, std::vector<std::string> scenes) {
        // The language is set after the lesson has started: 0 is English for FAP, 1 is Filipino
        // for CSP. A test that needs another pairing calls GameLanguage again afterwards.
        startLesson(card(fap, index, std::move(scenes)));
        gm().GameLanguage(fap ? 0 : 1);
    }
    // The count stands for visits already made, so 0 is the first visit. It has to be in place
    // before the step on which the controller chooses its slot.
    void setVisits(const std::string& scene, int n) { gm().GetRepeatableDict()[scene] = n; }
    // Loops over cases call this at the end of each pass, so that the next controller and its
    // Answer1 to Answer3 are not built beside the old ones, which are looked up by the same paths.
    void leave() {
        gm().LoadScene(1);
        settle();
    }
};

struct QuestionSlotCase {
    bool fap;
    int lesson;
    int visits;
    const char* slot;  // "" when the table chooses none
};

// Covers three kinds of choice. Lesson 3001 depends on the visit: 0 gives Fap30a_1, 1 gives
// Fap30a_2, 2 gives none. Lesson 42 still gives Fap42_3 at visit 3. Lessons without a row fall
// back to Fap1_3, as CSP 9 does although FAP 9 has a slot of its own.
TEST_F(PictureChoiceTest, ThreePictureSlotTable) {
    const QuestionSlotCase cases[] = {
        {true, 9, 0, "Fap9_3"},       {true, 42, 3, "Fap42_3"},     {true, 3004, 0, "Fap30d_2"},
        {true, 3001, 0, "Fap30a_1"},  {true, 3001, 1, "Fap30a_2"},  {true, 3001, 2, ""},
        {true, 1, 0, "Fap1_3"},       {true, 12, 0, "Fap1_3"},      {false, 4, 0, "CSP4_1"},
        {false, 44, 1, "CSP44_2"},    {false, 9, 0, "Fap1_3"},
    };
    for (const QuestionSlotCase& sc : cases) {
        lesson(sc.fap, sc.lesson, {"MCOneQuestionThreeImages"});
        setVisits("MCOneQuestionThreeImages", sc.visits);
        rt::LogCapture logs;
        auto& c = controller<MCOneQuestionThreeImageGM>(3);
// The slot name serves as list key, record name and question text at once, so the text on the
// label tells which slot was chosen.
#define FILL(s) c.slotData.list(#s) = {questionRecord<ScriptableMCOneQuestionThreeImage>(#s, "a", {"a", "b", "c"})};
        // Every slot a case could reach is filled, so a wrong choice shows up as another slot's
        // name instead of an empty board.
        FILL(Fap1_3) FILL(Fap9_3) FILL(Fap11_3) FILL(Fap13_2) FILL(Fap14_2) FILL(Fap15_1) FILL(Fap17_2)
        FILL(Fap18_3) FILL(Fap19_3) FILL(Fap30a_1) FILL(Fap30a_2) FILL(Fap30d_2) FILL(Fap42_3) FILL(CSP4_1)
        FILL(CSP44_2)
#undef FILL
        c.question->setText("none");
        // The label was preset to "none", so a case without a slot is recognised by a label that
        // this step leaves alone.
        step();
        const std::string where = std::to_string(sc.lesson) + "/" + std::to_string(sc.visits);
        EXPECT_EQ(c.question->text(), *sc.slot ? sc.slot : "none") << where;
        // "CESP" marks a CSP lesson that fell back: CSP 9 logs it, while FAP 12 reaches the same
        // Fap1_3 without it.
        EXPECT_EQ(logs.contains("CESP"), !sc.fap && std::string(sc.slot) == "Fap1_3") << where;
        if (!*sc.slot) {
            // The lesson and visit are spelled out because 3001 at visit 2 is the one case without
            // a slot. Another such case would need its own numbers here.
            EXPECT_TRUE(logs.containsError("content slot (none) is empty for lesson 3001, visit 2")) << where;
        }
        leave();
    }
}

// The track matters as much as the lesson: FAP 18 falls back to Fap4_2, CSP 18 has Csp18_2. "DAP"
// is expected for each CSP case, "CESP" only for CSP 4, which falls back to Fap4_2.
TEST_F(PictureChoiceTest, TwoPictureSlotTableLogsDapOnEveryCspVisit) {
    const QuestionSlotCase cases[] = {
        {true, 4, 0, "Fap4_2"},    {true, 18, 0, "Fap4_2"},  {false, 18, 0, "Csp18_2"},
        {false, 21, 2, "Csp21_2"}, {false, 36, 0, "Csp36_3"}, {false, 4, 0, "Fap4_2"},
    };
    for (const QuestionSlotCase& sc : cases) {
        lesson(sc.fap, sc.lesson, {"MCOneQuestionTwoImage"});
        rt::LogCapture logs;
        auto& c = controller<MCOneQuestionTwoImageGM>(2);
#define FILL(s) c.slotData.list(#s) = {questionRecord<ScriptableMCOneQuestionTwoImage>(#s, "a", {"a", "b"})};
        FILL(Fap4_2) FILL(Csp18_2) FILL(Csp21_2) FILL(Csp36_3)
#undef FILL
        step();
        const std::string where = std::to_string(sc.lesson);
        EXPECT_EQ(c.question->text(), sc.slot) << where;
        EXPECT_EQ(logs.contains("DAP"), !sc.fap) << where;
        EXPECT_EQ(logs.contains("CESP"), !sc.fap && std::string(sc.slot) == "Fap4_2") << where;
        leave();
    }
}

TEST(PictureChoiceSlotTables, AreSound) {
    EXPECT_EQ(MCOneQuestionThreeImageGM::Slots::mistakeIn(MCOneQuestionThreeImageGM::slots().rows()), "");
    EXPECT_EQ(MCOneQuestionTwoImageGM::Slots::mistakeIn(MCOneQuestionTwoImageGM::slots().rows()), "");
}

// Names and answers are compared trimmed and without regard to letter case, both when the right
// entry is found (its spoken name) and when a tap is checked.
TEST_F(PictureChoiceTest, AnswersAreTrimmedAndCaseFolded) {
    struct Case {
        const char* name;
        const char* answer;
        bool right;
    };
    // Folding must reach beyond ASCII, so " ÑANGA" matches "ñanga", but N and Ñ stay different
    // letters. Only outer spaces are dropped: "app le" does not match "apple".
    for (Case k : {Case{"Apple", " apple ", true}, Case{" ÑANGA", "ñanga", true}, Case{"Nanga", "Ñanga", false},
                   Case{"app le", "apple", false}}) {
        lesson(true, 9, {"MCOneQuestionThreeImages"});
        rt::LogCapture logs;
        auto& c = controller<MCOneQuestionThreeImageGM>(3);
        c.slotData.list("Fap9_3") = {questionRecord<ScriptableMCOneQuestionThreeImage>("q", k.answer, {k.name, "x", "y"})};
        step();
        // Cleared after the first step, so that entry 0 of the log below belongs to this tap.
        engine().audio().clearPlayLog();
        // This search is exact, so it also proves that the label shows the name as written, spaces
        // and capitals included.
        ASSERT_TRUE(buttonNamed(k.name)) << k.name;
        buttonNamed(k.name)->getComponent<rt::Button>()->click();
        // An answer that names no shown picture cannot be given: the board is passed over at once.
        EXPECT_EQ(logs.containsError("shows no picture named its answer"), !k.right) << k.name;
        // The count is 1 either way: from the right tap, or because a board that is passed over
        // counts as answered.
        EXPECT_EQ(c.correctAnswers, 1) << k.name;
        if (k.right) {
            EXPECT_EQ(played("AudioManager#2").at(0).clip, std::string("en/") + k.name) << k.name;
        }
        leave();
    }
}

TEST_F(PictureChoiceTest, ThreePicturesNextQuestionAfterTheNameAndOneSecond) {
    lesson(true, 11, {"MCOneQuestionThreeImages"});
    auto& c = controller<MCOneQuestionThreeImageGM>(3);
    c.slotData.list("Fap11_3") = {questionRecord<ScriptableMCOneQuestionThreeImage>("q1", "cat", {"cat", "dog", "hen"}, 0.7),
                 questionRecord<ScriptableMCOneQuestionThreeImage>("q2", "sun", {"sun", "moon", "star"}, 0.7)};
    step();
    // The order of the two questions is not assumed; the right and wrong names are worked out from
    // whichever one is shown first.
    const std::string first = c.question->text();
    const std::string right = first == "q1" ? "cat" : "sun";
    const std::string wrong = first == "q1" ? "dog" : "moon";
    engine().audio().clearPlayLog();
    tapAnswer(wrong);
    EXPECT_EQ(tintOf(wrong), (rt::Color{1, 0, 0, 1}));
    tapAnswer(wrong);  // the button stays tappable
    // Both wrong taps are heard and counted, since a wrong picture is not disabled here.
    EXPECT_EQ(played("AudioManager#1").size(), 2u);
    EXPECT_EQ(c.wrongAnswers(), 2);
    EXPECT_EQ(c.correctAnswers, 0);
    tapAnswer(right);
    const double tapped = now();
    EXPECT_EQ(tintOf(right), (rt::Color{0, 1, 0.6f, 1}));
    EXPECT_EQ(c.correctAnswers, 1);
    // The index moves on at the tap itself, while the label keeps the old question until the wait
    // is over.
    EXPECT_EQ(c.currentQuestionIndex, 1);
    EXPECT_EQ(played("AudioManager#2").at(0).clip, "en/" + right);
    const double changed = timeWhen([&] { return c.question->text() != first; }, 3);
    // With a name of 0.7 s the change comes 1.7 s after the tap. Two frames of slack allow for
    // waits that end on a frame.
    EXPECT_NEAR(changed - tapped, 0.7 + 1.0, 2 * kFrame);
    for (int k = 1; k <= 3; ++k)  // the layout clears the tints
        EXPECT_EQ(engine().findByPath("TestCanvas/Answer" + std::to_string(k))->getComponent<rt::Image>()->color, kWhite);
}

TEST_F(PictureChoiceTest, TwoPicturesClearTheTintsThenWaitTheNameAgain) {
    lesson(true, 4, {"MCOneQuestionTwoImage"});
    auto& c = controller<MCOneQuestionTwoImageGM>(2);
    c.slotData.list("Fap4_2") = {questionRecord<ScriptableMCOneQuestionTwoImage>("q1", "cat", {"cat", "dog"}, 0.6),
                questionRecord<ScriptableMCOneQuestionTwoImage>("q2", "sun", {"sun", "moon"}, 0.6)};
    step();
    const std::string first = c.question->text();
    const std::string right = first == "q1" ? "cat" : "sun";
    const std::string wrong = first == "q1" ? "dog" : "moon";
    tapAnswer(wrong);
    EXPECT_EQ(tintOf(wrong), (rt::Color{0.8f, 0.27f, 0.3f, 1}));
    tapAnswer(right);
    const double tapped = now();
    EXPECT_EQ(tintOf(right), (rt::Color{0.3f, 1, 0, 0.5f}));
    const double cleared = timeWhen([&] { return tintOf(right) == kWhite; }, 3);
    // First stage of the wait: the 0.6 s name plus 1 s, so the tints clear at 1.6 s.
    EXPECT_NEAR(cleared - tapped, 0.6 + 1.0, 2 * kFrame);
    EXPECT_EQ(tintOf(wrong), kWhite);
    // The old question must still be up at this point; clearing the tints and changing the
    // question are separate steps here, unlike in the three-picture scene.
    EXPECT_EQ(c.question->text(), first);
    const double changed = timeWhen([&] { return c.question->text() != first; }, 3);
    // Second stage: another 0.25 s and the name's 0.6 s again, which makes 2.45 s from the tap.
    EXPECT_NEAR(changed - tapped, 2 * 0.6 + 1.25, 2 * kFrame);
}

// A repeated tap on the right picture while its name is spoken counts once: no question is
// skipped, and the last question ends the activity once (one celebration, one counted visit).
TEST_F(PictureChoiceTest, RepeatedRightTapsCountOnce) {
    lesson(true, 3001, {"MCOneQuestionThreeImages", "MCOneQuestionThreeImages"});
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller<MCOneQuestionThreeImageGM>(3);
    // Both questions have "cat" as their answer, so the same tap is right on either board.
    c.slotData.list("Fap30a_1") = {questionRecord<ScriptableMCOneQuestionThreeImage>("q1", "cat", {"cat", "dog", "hen"}),
                  questionRecord<ScriptableMCOneQuestionThreeImage>("q2", "cat", {"cat", "sun", "egg"})};
    step();
    EXPECT_FALSE(p.gameObject().activeSelf());
    engine().audio().clearPlayLog();
    tapAnswer("cat");
    tapAnswer("cat");
    tapAnswer("dog");  // ignored too: the question is answered
    EXPECT_EQ(c.correctAnswers, 1);
    EXPECT_EQ(c.wrongAnswers(), 0);
    // The default name lasts 0.5 s and the pause 1 s, so 2 s is enough for the next question to
    // appear.
    advance(2);
    // An index of 2 here would mean that the second tap had skipped a question.
    EXPECT_EQ(c.currentQuestionIndex, 1);
    EXPECT_FALSE(p.gameObject().activeSelf());
    tapAnswer("cat");
    // Half a second is still inside the 1.5 s wait, so the next tap falls on a question that is
    // already answered.
    advance(0.5);
    tapAnswer("cat");
    advance(2);
    EXPECT_EQ(c.correctAnswers, 2);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_EQ(played("AudioManager#2").size(), 2u);  // one spoken name per question
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneQuestionThreeImages"], 1);
    // The board can still be tapped behind the finished activity; the visit must not be counted
    // again, or the next visit would choose the wrong slot.
    tapAnswer("cat");
    advance(2);
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneQuestionThreeImages"], 1);
}

TEST_F(PictureChoiceTest, PlayLabelVOKeepsTheLastClip) {
    lesson(true, 13, {"MCOneQuestionThreeImages"});
    auto& c = controller<MCOneQuestionThreeImageGM>(3);
    auto* withClip = questionRecord<ScriptableMCOneQuestionThreeImage>("q1", "a", {"a", "b", "c"});
    // Only q1 has a clip. If q1 comes first, q2 repeats its clip; if q2 comes first, there is
    // nothing to play until q1 has been shown.
    withClip->questionClip = clip("en/which", 1);
    c.slotData.list("Fap13_2") = {withClip, questionRecord<ScriptableMCOneQuestionThreeImage>("q2", "a", {"a", "b", "c"})};
    engine().audio().clearPlayLog();
    step();
    c.PlayLabelVO();
    if (c.question->text() == "q2") {
        EXPECT_TRUE(played("AudioManager#4").empty());  // no clip set yet
    }
    tapAnswer("a");
    advance(2);
    c.PlayLabelVO();
    // The last entry is "en/which" in either order: kept over from q1, or just set by it.
    EXPECT_EQ(played("AudioManager#4").back().clip, "en/which");
}

// Boards nobody could answer are logged naming the record and passed over; the activity still ends.
TEST_F(PictureChoiceTest, UnanswerableBoardsArePassedOverAndTheActivityEnds) {
    lesson(true, 14, {"MCOneQuestionThreeImages"});
    rt::LogCapture logs;
    auto& c = controller<MCOneQuestionThreeImageGM>(3);
    auto* bare = record<ScriptableMCOneQuestionThreeImage>("questions/bare");
    bare->answer = "cat";
    // The answer exists but is the fourth of four pictures, so with three buttons it would never
    // be shown.
    auto* hidden = questionRecord<ScriptableMCOneQuestionThreeImage>("hidden", "cat", {"a", "b", "c", "cat"});
    auto* unmatched = questionRecord<ScriptableMCOneQuestionThreeImage>("unmatched", "cow", {"a", "b", "c"});
    c.slotData.list("Fap14_2") = {bare, hidden, unmatched};
    // One step is enough to pass over all three boards, with no tap and no wait between them.
    step();
    EXPECT_TRUE(logs.containsError("record \"questions/bare\" of content slot Fap14_2 has no objects"));
    EXPECT_TRUE(logs.containsError("record \"questions/hidden\" of content slot Fap14_2 has 4 pictures for 3 answer buttons"));
    EXPECT_TRUE(logs.containsError("record \"questions/unmatched\" of content slot Fap14_2 shows no picture named its answer \"cow\""));
    // Each board passed over counts as a correct answer, which is how the activity reaches its
    // end.
    EXPECT_EQ(c.correctAnswers, 3);
    EXPECT_TRUE(logs.containsError("Missing Next GameObject"));  // the scene has no end panel
    // The visit is counted even though there is no end panel to show.
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneQuestionThreeImages"], 1);
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

TEST_F(PictureChoiceTest, FewerPicturesThanButtonsLeaveTheRestBlankAndAnEmptySlotLeavesAllBlank) {
    lesson(true, 4, {"MCOneQuestionTwoImage"});
    auto& c = controller<MCOneQuestionTwoImageGM>(2);
    c.slotData.list("Fap4_2") = {questionRecord<ScriptableMCOneQuestionTwoImage>("one", "cat", {"cat"})};
    step();
    // The button without a picture has an empty name, which is how it is found here.
    rt::GameObject* blank = buttonNamed("");
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->getComponent<rt::Button>()->interactable);
    EXPECT_EQ(blank->transform().child(0)->gameObject().getComponent<rt::Image>()->sprite, nullptr);
    EXPECT_TRUE(buttonNamed("cat")->getComponent<rt::Button>()->interactable);
    leave();

    lesson(true, 3001, {"MCOneQuestionThreeImages"});
    setVisits("MCOneQuestionThreeImages", 2);
    rt::LogCapture logs;
    auto& e = controller<MCOneQuestionThreeImageGM>(3);
    // The slot for visit 0 is filled on purpose: at visit 2 it must not be used in place of the
    // missing one.
    e.slotData.list("Fap30a_1") = {questionRecord<ScriptableMCOneQuestionThreeImage>("q", "a", {"a", "b", "c"})};
    step();
    EXPECT_TRUE(logs.containsError("MCOneQuestionThreeImageGM: content slot (none) is empty for lesson 3001, visit 2"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(engine().findByPath("TestCanvas/Answer" + std::to_string(k))->getComponent<rt::Button>()->interactable);
    run("tap #HomeButton");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

TEST_F(PictureChoiceTest, AMissingLanguageIsLoggedAndTheQuestionStillMovesOn) {
    lesson(true, 4, {"MCOneQuestionTwoImage"});
    // Overrides the English that lesson() chose, so a FAP lesson runs in Filipino.
    gm().GameLanguage(1);
    // Two names but one voice clip: entry 1 exists for the text "bola" and is missing for the
    // sound.
    auto* mono = record<ScriptableImageAssets>("things/mono");
    mono->objectName = {"ball", "bola"};
    mono->voiceOver = {clip("en/ball", 0.5)};
    auto* q = questionRecord<ScriptableMCOneQuestionTwoImage>("q", "bola", {"box"});
    q->objects.insert(q->objects.begin(), mono);
    auto& c = controller<MCOneQuestionTwoImageGM>(2);
    c.slotData.list("Fap4_2") = {q};
    step();
    rt::LogCapture logs;
    engine().audio().clearPlayLog();
    tapAnswer("bola");
    EXPECT_TRUE(logs.containsError("Record \"things/mono\": voiceOver has no entry 1"));
    EXPECT_TRUE(played("AudioManager#2").empty());
    // The name counts as 0 s in both stages, so the whole wait is 1.25 s and 1.5 s covers it.
    advance(1.5);  // no name to wait for: 1 s, then 0.25 s
    EXPECT_TRUE(logs.containsError("Missing Next GameObject"));
}

TEST_F(PictureChoiceTest, ValidationNamesEmptySlotsAndRecordsThatDoNotFit) {
    lesson(true, 4, {"MCOneQuestionTwoImage"});
    auto& c = controller<MCOneQuestionTwoImageGM>(2);
    c.slotData.list("Fap4_2") = {questionRecord<ScriptableMCOneQuestionTwoImage>("good", "a", {"a", "b"})};
    // The answer is the Filipino name, because this slot belongs to a CSP lesson; plain "b" would
    // be reported.
    c.slotData.list("Csp18_2") = {questionRecord<ScriptableMCOneQuestionTwoImage>("good2", "b-fil", {"a", "b"})};
    // One record gives two problems: three pictures for two buttons, and an answer "c" where the
    // Filipino name is "c-fil".
    auto* three = questionRecord<ScriptableMCOneQuestionTwoImage>("three", "c", {"a", "b", "c"});
    c.slotData.list("Csp21_2") = {three, nullptr};
    // A CSP lesson compares the Filipino names only: an English answer is never found there.
    c.slotData.list("Csp36_3") = {questionRecord<ScriptableMCOneQuestionTwoImage>("english", "a", {"a", "b"})};
    std::vector<std::string> problems;
    c.validateContent(problems);
    std::vector<std::string> expected{
        "content slot Csp21_2[0]: record \"questions/three\" has 3 pictures for 2 answer buttons",
        "content slot Csp21_2[0]: record \"questions/three\" shows no picture named its answer \"c\" in Filipino",
        "content slot Csp21_2[1] names no record",
        "content slot Csp36_3[0]: record \"questions/english\" shows no picture named its answer \"a\" in Filipino"};
    // The order of the reports is not relied on, so they are sorted; the expected list above must
    // itself stay in sorted order.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, expected);
    // A missing button must be reported by its index without stopping the check.
    c.choices[1] = nullptr;
    problems.clear();
    c.validateContent(problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "choices[1] names no object"), problems.end());
}

}  // namespace
}  // namespace dalawa::testing
