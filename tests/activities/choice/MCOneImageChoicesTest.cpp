// The one-picture choice activities in a running app: slot tables, the answer check, the layout
// between questions, the end of the activity and what broken content does.
#include <algorithm>
#include <set>

#include "../../shell/ActivityScene.h"
#include "activities/choice/MCOneImageThreeChoicesGM.h"
#include "activities/choice/MCOneImageTwoChoicesGM.h"

namespace dalawa::testing {
namespace {

// Runs the two- and three-answer picture question controllers in a live test app and checks what
// they show, log, play and count. A test starts a lesson, builds a controller on a test canvas,
// fills its content slots with made-up records and then calls step(), at which point the
// controller picks a slot from track, lesson and visit count and lays out a question. Slots and
// the visit count must therefore be set before step(). Taps then go through the buttons to
// CheckClickedButton, and the tests read back labels, button states, the audio play log and
// captured log lines.
class ChoiceTest : public ActivityFixture {
protected:
    // A question whose text names it, with a picture and the given choices.
    template <class R>
    const R* questionRecord(const std::string& name, std::string answer, std::vector<std::string> choices) {
        // The question text and both picture names derive from name, so a label or a played clip
        // tells which record is on screen. For "q1" the picture's names are "q1-picture" and
        // "q1-larawan".
        auto* r = record<R>("questions/" + name);
        r->question = name;
        r->answer = std::move(answer);
        r->objects = {thing(name + "-picture", name + "-larawan")};
        r->choices = std::move(choices);
        return r;
    }

    // The controller with its labels, a picture and a question label; the answer buttons call
    // CheckClickedButton with their own label, as the scene data binds them.
    template <class GM>
    GM& controller(int answers) {
        // Builds a minimal scene by hand. The controller is only wired here; it lays out nothing
        // until the caller fills slotData and steps a frame.
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<GM>();
        c.question = &label("Question", nullptr);
        rt::GameObject& picture = uiObject("Picture", nullptr, {0, 200}, {400, 400});
        c.questionImage = &picture.addComponent<rt::Image>();
        // The listener holds Refs instead of plain pointers and tests self before the call, so a
        // click that finds the controller gone does nothing.
        rt::Ref<GM> self = &c;
        for (int i = 0; i < answers; ++i) {
            // Buttons are named from Answer1 and stand 500 apart: x is -500, 0 and 500 for three
            // answers, -500 and 0 for two. Lookups by path elsewhere in the fixture depend on
            // these names.
            rt::Text& l = answerButton("Answer" + std::to_string(i + 1), {-500.0f + 500 * i, -250});
            rt::Ref<rt::Text> lr = &l;
            // answerButton returns the label, and the Button component sits on the label's parent.
            l.transform().parent()->gameObject().getComponent<rt::Button>()->onClick.addListener([self, lr] {
                if (self) self->CheckClickedButton(lr.get());
            });
            // Pushed in button order, so choicesBox[0] is the label of Answer1.
            c.choicesBox.push_back(&l);
        }
        return c;
    }

    // Finds a button by the text it shows now, because the answers are shuffled and a fixed
    // position says nothing. With two answers the path Answer3 finds nothing and is skipped. The
    // result is null when no label matches, and the lowest number wins when two match.
    rt::Button* button(const std::string& answerText) {
        for (int i = 1; i <= 3; ++i)
            if (auto* o = engine().findByPath("TestCanvas/Answer" + std::to_string(i)))
                if (o->transform().child(0)->gameObject().getComponent<rt::Text>()->text() == answerText)
                    return o->getComponent<rt::Button>();
        return nullptr;
    }
    // Goes through the script command for a tap, so a disabled button can refuse it, and the tap
    // picks its target by the text shown.
    void tapAnswer(const std::string& answerText) { run("tap text:\"" + answerText + "\""); }
    // Texts come back in button order from Answer1 on, not in the order of the record's choices.
    std::vector<std::string> shownAnswers(int answers) {
        std::vector<std::string> out;
        for (int i = 1; i <= answers; ++i)
            out.push_back(engine().findByPath("TestCanvas/Answer" + std::to_string(i) + "/Label")->getComponent<rt::Text>()->text());
        return out;
    }
    // Visit counts are kept per scene name and belong to the game manager, so they are set after
    // startLesson and before the controller's first step.
    void setVisits(const std::string& scene, int n) { gm().GetRepeatableDict()[scene] = n; }
};

// One row of a slot table check: the track, lesson and visit count that go in, and the slot name
// that must come out.
struct SlotCase {
    bool fap;
    int lesson;
    int visits;
    const char* slot;  // "" when the table chooses none
};

TEST_F(ChoiceTest, ThreeAnswerSlotTable) {
    // Lesson 20 moves through three slots and has none left at visit 3, while FAP lesson 9 gives
    // FAP9_2 at visit 0 and at visit 3. The same number on the other track differs: CSP lesson 9
    // ends at FAP7c_1.
    const SlotCase cases[] = {
        {true, 9, 0, "FAP9_2"},      {true, 31, 0, "FAP31_2"},    {true, 3003, 0, "FAP30c_1"},
        {true, 20, 0, "FAP20_1"},    {true, 20, 1, "FAP20_2"},    {true, 20, 2, "FAP20_3"},
        {true, 20, 3, ""},           {true, 27, 1, "FAP27_3"},    {true, 701, 0, "FAP7a_1"},
        {true, 701, 1, "FAP7a_2"},   {true, 702, 1, "FAP7b_4"},   {true, 702, 2, ""},
        {true, 703, 0, "FAP7c_1"},   {true, 9, 3, "FAP9_2"},      {false, 21, 0, "CSP21_3"},
        {false, 34, 0, "CSP34_3"},   {false, 9, 0, "FAP7c_1"},
    };
    for (const SlotCase& sc : cases) {
        startLesson(card(sc.fap, sc.lesson, {"MCOneImageThreeChoices"}));
        setVisits("MCOneImageThreeChoices", sc.visits);
        rt::LogCapture logs;
        auto& c = controller<MCOneImageThreeChoicesGM>(3);
        // Each slot holds one question named after the slot.
#define FILL(s) c.slotData.list(#s) = {questionRecord<ScriptableMCOneImageThreeChoices>(#s, "a", {"a", "b", "c"})};
        // Slots that no case expects are filled too. A wrong choice then shows the name of the
        // slot taken by mistake instead of looking like empty content.
        FILL(FAP7a_1) FILL(FAP7a_2) FILL(FAP7b_1) FILL(FAP7b_4) FILL(FAP7c_1) FILL(FAP9_2) FILL(FAP14_1)
        FILL(FAP16_3) FILL(FAP20_1) FILL(FAP20_2) FILL(FAP20_3) FILL(FAP21_2) FILL(FAP24_2) FILL(FAP25_2)
        FILL(FAP27_2) FILL(FAP27_3) FILL(FAP30b_1) FILL(FAP30c_1) FILL(FAP30d_1) FILL(FAP31_2) FILL(CSP21_3)
        FILL(CSP23_2) FILL(CSP29_2) FILL(CSP34_3)
#undef FILL
        c.question->setText("none");
        // The label was set to "none" just before, so finding it unchanged after this step proves
        // that no question was laid out.
        step();
        const std::string where = std::to_string(sc.lesson) + "/" + std::to_string(sc.visits);
        EXPECT_EQ(c.question->text(), *sc.slot ? sc.slot : "none") << where;
        EXPECT_EQ(c.questionCount(), *sc.slot ? 1u : 0u) << where;
        // Checked in both directions: the CSP lesson that ends at FAP7c_1 must log "CESP", and the
        // other rows must not, including FAP lesson 703, which reaches the same slot.
        EXPECT_EQ(logs.contains("CESP"), !sc.fap && std::string(sc.slot) == "FAP7c_1") << where;
        if (!*sc.slot) {
            EXPECT_TRUE(logs.containsError("is empty for lesson " + std::to_string(sc.lesson))) << where;
        }
        // Leaves the activity scene before the next row builds objects with the same names;
        // otherwise a lookup by path could meet the old ones.
        gm().LoadScene(1);
        settle();
    }
}

// mistakeIn returns a description of the first problem, so an empty text means the table passed.
// The tables are static, so no running app is needed.
TEST(ChoiceSlotTables, AreSound) {
    EXPECT_EQ(MCOneImageThreeChoicesGM::Slots::mistakeIn(MCOneImageThreeChoicesGM::slots().rows()), "");
    EXPECT_EQ(MCOneImageTwoChoicesGM::Slots::mistakeIn(MCOneImageTwoChoicesGM::slots().rows()), "");
}

TEST_F(ChoiceTest, TwoAnswerSlotTable) {
    // Unlike the three-answer table, these rows all end at a slot. Lesson 5 gives FAP5_3 at visit
    // 1 and still at visit 4, FAP lesson 1 also lands there, and CSP lesson 21 lands on CSP9_4.
    const SlotCase cases[] = {
        {true, 8, 0, "FAP8_2"},   {true, 612, 0, "FAP612"}, {true, 615, 0, "FAP615"}, {true, 5, 0, "FAP5_2"},
        {true, 5, 1, "FAP5_3"},   {true, 5, 4, "FAP5_3"},   {true, 1, 0, "FAP5_3"},   {false, 3, 0, "CSP3_1"},
        {false, 36, 0, "CSP36_4"}, {false, 21, 0, "CSP9_4"},
    };
    for (const SlotCase& sc : cases) {
        startLesson(card(sc.fap, sc.lesson, {"MCOneImageTwoChoices"}));
        setVisits("MCOneImageTwoChoices", sc.visits);
        rt::LogCapture logs;
        auto& c = controller<MCOneImageTwoChoicesGM>(2);
#define FILL(s) c.slotData.list(#s) = {questionRecord<ScriptableMCOneImageTwoChoices>(#s, "a", {"a", "b"})};
        FILL(FAP5_2) FILL(FAP5_3) FILL(FAP612) FILL(FAP615) FILL(FAP8_2) FILL(FAP11_1) FILL(FAP15_2)
        FILL(CSP3_1) FILL(CSP8_2) FILL(CSP9_4) FILL(CSP15_2) FILL(CSP32_3) FILL(CSP36_4)
#undef FILL
        step();
        const std::string where = std::to_string(sc.lesson) + "/" + std::to_string(sc.visits);
        EXPECT_EQ(c.question->text(), sc.slot) << where;
        // Among these rows only CSP lesson 21 reaches CSP9_4, and only that one may log "CESP".
        EXPECT_EQ(logs.contains("CESP"), std::string(sc.slot) == "CSP9_4") << where;
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ChoiceTest, LetterCaseIsIgnoredAndABlankMakesItWrong) {
    struct Case {
        const char* shown;
        const char* answer;
        bool right;
    };
    // Case folding has to cover letters beyond ASCII, as in Ñ and ñ, yet N and Ñ stay different
    // letters. Blanks are not trimmed at either end.
    for (Case k : {Case{"Apple", "apple", true}, Case{"APPLE", "aPPle", true}, Case{"Ñanga", "ñanga", true},
                   Case{" apple", "apple", false}, Case{"apple ", "apple", false}, Case{"Nanga", "Ñanga", false}}) {
        startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
        auto& c = controller<MCOneImageThreeChoicesGM>(3);
        c.slotData.list("FAP9_2") = {questionRecord<ScriptableMCOneImageThreeChoices>("q", k.answer, {k.shown, "x", "y"})};
        step();
        ASSERT_TRUE(button(k.shown));
        button(k.shown)->click();
        // The slot holds a single question, so a right answer moves the index from 0 to 1, past
        // the end, and a wrong one leaves it at 0.
        EXPECT_EQ(c.currentQuestion, k.right ? 1 : 0) << k.shown << " / " << k.answer;
        // Looked up again after the click; the label must still be there, since there is no second
        // question to replace it.
        rt::Button* b = button(k.shown);
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->interactable);
        // The verdict colour is stored as the disabled colour, which is what a button shows once
        // it no longer takes taps.
        EXPECT_EQ(b->disabledColor, k.right ? (rt::Color{0.3f, 1, 0, 0.5f}) : (rt::Color{0.8f, 0.27f, 0.3f, 1}));
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ChoiceTest, WrongButtonsStayRedAndDisabledWhileTheOthersWork) {
    startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
    auto& c = controller<MCOneImageThreeChoicesGM>(3);
    c.slotData.list("FAP9_2") = {questionRecord<ScriptableMCOneImageThreeChoices>("q1", "cat", {"cat", "dog", "hen"}),
                questionRecord<ScriptableMCOneImageThreeChoices>("q2", "sun", {"sun", "moon", "star"})};
    step();
    // The order of the questions is not fixed, so the test reads which one came first and picks
    // its wrong and right answers to suit.
    const std::string first = c.question->text();
    const std::string wrong1 = first == "q1" ? "dog" : "moon";
    const std::string wrong2 = first == "q1" ? "hen" : "star";
    const std::string right = first == "q1" ? "cat" : "sun";
    // Clears sounds played during start-up, so the count below covers the taps alone.
    engine().audio().clearPlayLog();
    tapAnswer(wrong1);
    tapAnswer(wrong1);  // a disabled button takes no tap
    // Two taps but one sound: the second tap never reached the answer check.
    EXPECT_EQ(played("AudioManager#1").size(), 1u);
    EXPECT_EQ(c.question->text(), first);
    EXPECT_TRUE(button(wrong2)->interactable);
    tapAnswer(wrong2);
    EXPECT_FALSE(button(wrong1)->interactable);
    EXPECT_FALSE(button(wrong2)->interactable);
    EXPECT_TRUE(button(right)->interactable);  // only the right one is left
    EXPECT_EQ(c.currentQuestion, 0);
    EXPECT_EQ(c.wrongAnswers(), 2);  // the tap on the disabled button is not one
    // One second is longer than the 0.8 second pause after a right answer, so a pending change
    // would have shown by now.
    advance(1);
    EXPECT_EQ(c.question->text(), first);  // wrong taps never move on
}

TEST_F(ChoiceTest, NextQuestionEightTenthsAfterARightAnswerWithButtonsResetAndReshuffled) {
    startLesson(card(true, 14, {"MCOneImageThreeChoices"}));
    auto& c = controller<MCOneImageThreeChoicesGM>(3);
    // Six questions allow five changes, which is what the loop below walks through. The wrong
    // choice carries the question's number, while "r" and "v" are the same in each record.
    for (int i = 0; i < 6; ++i)
        c.slotData.list("FAP14_1").push_back(questionRecord<ScriptableMCOneImageThreeChoices>("q" + std::to_string(i), "r",
                                                                               {"r", "w" + std::to_string(i), "v"}));
    step();
    std::set<std::vector<std::string>> layouts;
    for (int i = 0; i < 5; ++i) {
        const std::string asked = c.question->text();
        // Finds the record on screen by its text, because the questions may come in a different
        // order than they were added.
        const auto r = std::find_if(c.slotData.list("FAP14_1").begin(), c.slotData.list("FAP14_1").end(), [&](auto* q) { return q->question == asked; });
        ASSERT_NE(r, c.slotData.list("FAP14_1").end());
        std::vector<std::string> shown = shownAnswers(3);
        // Both lists are sorted before comparing, so this checks that the right choices are
        // offered wherever the shuffle put them.
        auto sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        auto expected = (*r)->choices;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
        // Where the record's first, second and third choice sit on the screen.
        std::vector<std::string> byPosition;
        // Keeping the first letter removes the question number, so layouts of different questions
        // can be compared. Labels "v", "r", "w3" become v, r, w.
        for (int k = 1; k <= 3; ++k)
            byPosition.push_back(engine().findByPath("TestCanvas/Answer" + std::to_string(k) + "/Label")
                                     ->getComponent<rt::Text>()->text().substr(0, 1));
        layouts.insert(byPosition);
        // The digit is taken from the question name, "q3" giving "w3", which works for single
        // digits only. This wrong tap leaves a red, disabled button for the change of question to
        // reset.
        tapAnswer("w" + std::to_string((*r)->question[1] - '0'));  // one wrong tap first
        tapAnswer("r");
        const double tapped = now();
        const double changed = timeWhen([&] { return c.question->text() != asked; }, 2);
        // The change can only be seen on a frame boundary, hence a tolerance of two frames.
        EXPECT_NEAR(changed - tapped, 0.8, 2 * kFrame);
        for (int k = 1; k <= 3; ++k) {
            auto* b = engine().findByPath("TestCanvas/Answer" + std::to_string(k))->getComponent<rt::Button>();
            EXPECT_TRUE(b->interactable);
            // The neutral grey must be back; a leftover red or green would give away a verdict
            // from the previous question.
            EXPECT_EQ(b->disabledColor, (rt::Color{0.78f, 0.78f, 0.78f, 0.5f}));
        }
    }
    // Three answers can stand in six orders, and the five questions must show at least two of
    // them.
    EXPECT_GT(layouts.size(), 1u);  // the answers do not always sit in the same places
}

TEST_F(ChoiceTest, OneRecordSlotCompletesAtOnceAndCountsTheVisit) {
    // The scene is listed twice, so moving on from the first visit opens the same activity again
    // within the lesson.
    startLesson(card(true, 701, {"MCOneImageThreeChoices", "MCOneImageThreeChoices"}));
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller<MCOneImageThreeChoicesGM>(3);
    c.slotData.list("FAP7a_1") = {questionRecord<ScriptableMCOneImageThreeChoices>("first", "ball", {"ball", "box", "bag"})};
    c.slotData.list("FAP7a_2") = {questionRecord<ScriptableMCOneImageThreeChoices>("second", "ball", {"ball", "box", "bag"})};
    step();
    EXPECT_FALSE(p.gameObject().activeSelf());  // hidden when the activity starts
    EXPECT_EQ(c.question->text(), "first");
    tapAnswer("ball");
    // Checked with no waiting after the tap: the last question ends the activity without the 0.8
    // second pause.
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(gm().countdownStopped());
    EXPECT_EQ(p.nextText->text(), "Next");
    // The visit is counted on completion, before the child presses Next.
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneImageThreeChoices"], 1);
    advance(1);
    EXPECT_EQ(c.question->text(), "first");  // no next question is laid out
    EXPECT_FALSE(button("ball")->interactable);
    // The second visit of the lesson reads visit count 1.
    const auto slot1 = c.slotData.list("FAP7a_1");
    // Copied out of the controller because next() replaces the scene, and c must not be used after
    // that.
    const auto slot2 = c.slotData.list("FAP7a_2");
    next();
    auto& c2 = controller<MCOneImageThreeChoicesGM>(3);
    c2.slotData.list("FAP7a_1") = slot1;
    c2.slotData.list("FAP7a_2") = slot2;
    // With the count now at 1, lesson 701 selects FAP7a_2 instead of FAP7a_1.
    step();
    EXPECT_EQ(c2.question->text(), "second");
}

TEST_F(ChoiceTest, SpokenQuestionAndPictureName) {
    startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
    gm().GameLanguage(0);
    auto& c = controller<MCOneImageThreeChoicesGM>(3);
    auto* withClip = questionRecord<ScriptableMCOneImageThreeChoices>("q1", "a", {"a", "b", "c"});
    // The helper returns a pointer to const, but the record itself was created as a modifiable
    // object, so casting the const away is allowed.
    const_cast<ScriptableMCOneImageThreeChoices*>(withClip)->questionClip = clip("en/what-is-it", 1);
    c.slotData.list("FAP9_2") = {withClip, questionRecord<ScriptableMCOneImageThreeChoices>("q2", "a", {"a", "b", "c"})};
    engine().audio().clearPlayLog();
    step();
    c.PlayLabelVO();
    // Either question may come first. Only when q2 leads has no clip been set by this point.
    if (c.question->text() == "q2") {
        EXPECT_TRUE(played("AudioManager#4").empty());  // no clip set yet
    }
    tapAnswer("a");
    // Waits past the 0.8 second pause so that the second question is laid out.
    advance(1);
    c.PlayLabelVO();
    c.PlayAssetsVO();
    // Holds for both orders: with q1 first its clip stays in place through q2, and with q2 first
    // q1 has just set it.
    EXPECT_EQ(played("AudioManager#4").back().clip, "en/what-is-it");  // kept from q1 when q2 has none
    EXPECT_EQ(played("AudioManager#2").back().clip, "en/" + c.question->text() + "-picture");
    // Language 0 took the first name and clip of the picture, language 1 takes the second.
    gm().GameLanguage(1);
    c.PlayAssetsVO();
    EXPECT_EQ(played("AudioManager#2").back().clip, "fil/" + c.question->text() + "-larawan");
}

TEST_F(ChoiceTest, BrokenContentIsLoggedAndTheChildCanStillLeave) {
    startLesson(card(true, 15, {"MCOneImageTwoChoices"}));
    rt::LogCapture logs;
    auto& c = controller<MCOneImageTwoChoicesGM>(2);
    auto* noObjects = record<ScriptableMCOneImageTwoChoices>("questions/bare");
    noObjects->question = "bare";
    noObjects->answer = "yes";
    noObjects->choices = {"yes"};  // one choice for two buttons
    c.slotData.list("FAP15_2") = {noObjects};
    step();
    EXPECT_TRUE(logs.containsError("record \"questions/bare\" of content slot FAP15_2 has no objects"));
    EXPECT_TRUE(logs.containsError("has 1 choices for 2 answer buttons"));
    EXPECT_EQ(c.question->text(), "bare");
    EXPECT_EQ(c.questionImage->sprite, nullptr);
    EXPECT_EQ(button("")->interactable, false);  // the blank button cannot be tapped
    c.PlayAssetsVO();                              // nothing to say, nothing happens
    // No object tagged "Next": completing is logged, the visit is still counted.
    tapAnswer("yes");
    // The lone question was answered, so completion looked for its end panel. The missing panel
    // must not prevent the visit count or the way back.
    EXPECT_TRUE(logs.containsError("Missing Next GameObject"));
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneImageTwoChoices"], 1);
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

TEST_F(ChoiceTest, AMissingLanguageOfThePictureIsLoggedAndSilent) {
    startLesson(card(true, 8, {"MCOneImageTwoChoices"}));
    auto* picture = record<ScriptableImageAssets>("things/mono");
    picture->objectName = {"ball"};
    // One clip means entry 0 only, so language 1 asks for an entry past the end.
    picture->voiceOver = {clip("en/ball", 0.5)};
    auto* q = record<ScriptableMCOneImageTwoChoices>("questions/mono");
    q->answer = "ball";
    q->objects = {picture};
    q->choices = {"ball", "box"};
    auto& c = controller<MCOneImageTwoChoicesGM>(2);
    c.slotData.list("FAP8_2") = {q};
    step();
    gm().GameLanguage(1);
    engine().audio().clearPlayLog();
    rt::LogCapture logs;
    c.PlayAssetsVO();
    EXPECT_TRUE(logs.containsError("Record \"things/mono\": voiceOver has no entry 1"));
    EXPECT_TRUE(played("AudioManager#2").empty());
}

TEST_F(ChoiceTest, AnEmptySlotShowsNothingToTapAndBackStillWorks) {
    startLesson(card(true, 27, {"MCOneImageThreeChoices"}));
    setVisits("MCOneImageThreeChoices", 2);  // lesson 27 has slots for visits 0 and 1 only
    rt::LogCapture logs;
    auto& c = controller<MCOneImageThreeChoicesGM>(3);
    // FAP27_2 does have content, so the failure comes from the visit count finding no slot and not
    // from an unfilled list.
    c.slotData.list("FAP27_2") = {questionRecord<ScriptableMCOneImageThreeChoices>("q", "a", {"a", "b", "c"})};
    step();
    EXPECT_TRUE(logs.containsError("MCOneImageThreeChoicesGM: content slot (none) is empty for lesson 27, visit 2"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(engine().findByPath("TestCanvas/Answer" + std::to_string(k))->getComponent<rt::Button>()->interactable);
    run("tap #HomeButton");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

TEST_F(ChoiceTest, ValidationNamesEmptySlotsAndShortRecords) {
    startLesson(card(true, 9, {"MCOneImageTwoChoices"}));
    auto& c = controller<MCOneImageTwoChoicesGM>(2);
#define FILL(s) c.slotData.list(#s) = {questionRecord<ScriptableMCOneImageTwoChoices>(#s, "a", {"a", "b"})};
    // FAP11_1 is left out on purpose and must be the one slot reported.
    FILL(FAP5_2) FILL(FAP5_3) FILL(FAP612) FILL(FAP615) FILL(FAP8_2) FILL(FAP15_2)
    FILL(CSP3_1) FILL(CSP8_2) FILL(CSP9_4) FILL(CSP15_2) FILL(CSP32_3) FILL(CSP36_4)
#undef FILL
    std::vector<std::string> problems;
    // Called without a step, so validation works on the slot data alone and needs no question on
    // screen.
    c.validateContent(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"content slot FAP11_1 is empty"});
    auto* shortOne = record<ScriptableMCOneImageTwoChoices>("questions/short");
    shortOne->answer = "z";
    shortOne->choices = {"a"};
    // Added behind the good record, so the messages name it by zero-based index as CSP8_2[1].
    c.slotData.list("CSP8_2").push_back(shortOne);
    // The vector is reused, so it is emptied to keep the first result out of the second
    // comparison.
    problems.clear();
    c.validateContent(problems);
    std::vector<std::string> expected{
        "content slot CSP8_2[1]: record \"questions/short\" has no objects",
        "content slot CSP8_2[1]: record \"questions/short\" has 1 choices for 2 answer buttons",
        "content slot CSP8_2[1]: record \"questions/short\" does not offer its answer \"z\" among the choices shown",
        "content slot FAP11_1 is empty"};
    // Sorting both sides leaves the order in which problems are reported open.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace dalawa::testing
