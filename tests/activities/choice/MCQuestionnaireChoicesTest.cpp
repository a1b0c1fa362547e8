// The questionnaires in a running app: slot tables (visit counts, the scene data's list, "CESP"),
// the answer check, answers in the record's order, the end, and content that would leave a child stuck.
#include <algorithm>

#include "../../shell/ActivityScene.h"
#include "activities/choice/MCQuestionnaireThreeChoicesGM.h"
#include "activities/choice/MCQuestionnaireTwoChoicesGM.h"

namespace dalawa::testing {
namespace {

// Tests start a lesson, set the visits if they matter, build the controller, fill its lists and
// then step, which chooses the slot and shows the first question. Answers here are plain texts, so
// the labels themselves carry what is checked.
class QuestionnaireTest : public ActivityFixture {
protected:
    template <class R>
    const R* questionRecord(const std::string& name, std::string answer, std::vector<std::string> choices) {
        // The name doubles as the question text, so the label shows which record was taken; the
        // path with "questionnaire/" is what the logs quote.
        auto* r = record<R>("questionnaire/" + name);
        r->question = name;
        r->answer = std::move(answer);
        r->choices = std::move(choices);
        return r;
    }
    template <class GM>
    GM& controller(int answers) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<GM>();
        c.question = &label("Question", nullptr);
        rt::Ref<GM> self = &c;
        for (int i = 0; i < answers; ++i) {
            rt::Text& l = answerButton("Answer" + std::to_string(i + 1), {-400.0f + 400 * i, -150});
            rt::Ref<rt::Text> lr = &l;
            // answerButton hands back the label, so the button to listen on is its parent. The
            // listener passes the label on, and the answer is checked by its text.
            l.transform().parent()->gameObject().getComponent<rt::Button>()->onClick.addListener([self, lr] {
                if (self) self->CheckText(lr.get());
            });
            // The controller is given the labels, not the button objects as in the picture scenes.
            c.choices.push_back(&l);
        }
        return c;
    }
    // Counts from 1, like the object names. The result of the search is not tested, so ask only
    // for buttons that controller() was told to make.
    rt::Button* button(int i) {
        return engine().findByPath("TestCanvas/Answer" + std::to_string(i))->getComponent<rt::Button>();
    }
    std::string shown(int i) {
        return engine().findByPath("TestCanvas/Answer" + std::to_string(i) + "/Label")->getComponent<rt::Text>()->text();
    }
    // Must run before the step that chooses the slot; 0 means the first visit.
    void setVisits(const std::string& scene, int n) { gm().GetRepeatableDict()[scene] = n; }
    // Ends one case of a loop so that the next one builds its controller and buttons in a fresh
    // scene.
    void leave() {
        gm().LoadScene(1);
        settle();
    }
};

struct QuestionnaireSlotCase {
    bool fap;
    int lesson;
    int visits;
    const char* slot;  // "selectedChoices" when the table chooses none
};

// Lesson 17 shows the visit rule: 0 gives FAP17_3, 1 gives FAP17_5, and 2 has no row left, so the
// scene data's selectedChoices is used. Lesson 99 has no row at all and takes the track's
// fallback, FAP4_4 or CSP10_1.
TEST_F(QuestionnaireTest, ThreeChoiceSlotTable) {
    const QuestionnaireSlotCase cases[] = {
        {true, 11, 0, "FAP11_3"},   {true, 3003, 0, "FAP30c_3"}, {true, 17, 0, "FAP17_3"},  {true, 17, 1, "FAP17_5"},
        {true, 17, 2, "selectedChoices"}, {true, 3005, 1, "FAP30e_2"}, {true, 4, 0, "FAP4_4"}, {true, 99, 0, "FAP4_4"},
        {false, 45, 0, "CSP45_3"},  {false, 99, 0, "CSP10_1"},
    };
    for (const QuestionnaireSlotCase& sc : cases) {
        startLesson(card(sc.fap, sc.lesson, {"MCQuestionnaireThreeChoices"}));
        setVisits("MCQuestionnaireThreeChoices", sc.visits);
        rt::LogCapture logs;
        auto& c = controller<MCQuestionnaireThreeChoicesGM>(3);
        // Going through the table's own rows fills a newly added slot too, with no change to this
        // test.
        for (const auto& row : MCQuestionnaireThreeChoicesGM::slots().rows())  // each slot holds one question named after it
            c.slotData.list(row.name) = {questionRecord<ScriptableMCQuestionnaireThreeChoices>(row.name, "a", {"a", "b", "c"})};
        // This list is not part of slotData, so it gets a question of its own to be told apart
        // from the slots.
        c.selectedChoices = {questionRecord<ScriptableMCQuestionnaireThreeChoices>("selectedChoices", "a", {"a", "b", "c"})};
        step();
        const std::string where = std::to_string(sc.lesson) + "/" + std::to_string(sc.visits);
        EXPECT_EQ(c.question->text(), sc.slot) << where;
        // Only the CSP lesson that falls back logs "CESP"; CSP 45 has its own row and FAP 99 is on
        // the other track.
        EXPECT_EQ(logs.contains("CESP"), !sc.fap && sc.lesson == 99) << where;
        leave();
    }
}

// Lesson 28 has slots up to visit 3; visit 4 goes to selectedChoices. CSP 99 falls back to
// FAP7b_2, the same slot as FAP 5, and does so without the "CESP" line.
TEST_F(QuestionnaireTest, TwoChoiceSlotTableNeverLogsCesp) {
    const QuestionnaireSlotCase cases[] = {
        {true, 28, 0, "FAP28_1"}, {true, 28, 3, "FAP28_4"}, {true, 28, 4, "selectedChoices"}, {true, 29, 1, "FAP29_3"},
        {true, 3002, 0, "FAP30b_2"}, {true, 5, 0, "FAP7b_2"}, {false, 39, 0, "CSP39_2"}, {false, 99, 0, "FAP7b_2"},
    };
    for (const QuestionnaireSlotCase& sc : cases) {
        startLesson(card(sc.fap, sc.lesson, {"MCQuestionnaireTwoChoices"}));
        setVisits("MCQuestionnaireTwoChoices", sc.visits);
        rt::LogCapture logs;
        auto& c = controller<MCQuestionnaireTwoChoicesGM>(2);
        for (const auto& row : MCQuestionnaireTwoChoicesGM::slots().rows())  // each slot holds one question named after it
            c.slotData.list(row.name) = {questionRecord<ScriptableMCQuestionnaireTwoChoices>(row.name, "a", {"a", "b"})};
        c.selectedChoices = {questionRecord<ScriptableMCQuestionnaireTwoChoices>("selectedChoices", "a", {"a", "b"})};
        step();
        const std::string where = std::to_string(sc.lesson) + "/" + std::to_string(sc.visits);
        EXPECT_EQ(c.question->text(), sc.slot) << where;
        EXPECT_FALSE(logs.contains("CESP")) << where;
        leave();
    }
}

TEST(QuestionnaireSlotTables, AreSound) {
    EXPECT_EQ(MCQuestionnaireThreeChoicesGM::Slots::mistakeIn(MCQuestionnaireThreeChoicesGM::slots().rows()), "");
    EXPECT_EQ(MCQuestionnaireTwoChoicesGM::Slots::mistakeIn(MCQuestionnaireTwoChoicesGM::slots().rows()), "");
}

TEST_F(QuestionnaireTest, AnswersAreTrimmedCaseFoldedAndKeepTheirOrder) {
    startLesson(card(true, 11, {"MCQuestionnaireThreeChoices"}));
    auto& c = controller<MCQuestionnaireThreeChoicesGM>(3);
    // Both records offer the same three answers, so a changed order would show whichever question
    // comes first.
    c.slotData.list("FAP11_3") = {questionRecord<ScriptableMCQuestionnaireThreeChoices>("q1", "yes", {"No", " Yes ", "Maybe"}),
                 questionRecord<ScriptableMCQuestionnaireThreeChoices>("q2", "maybe", {"No", " Yes ", "Maybe"})};
    step();
    EXPECT_EQ((std::vector<std::string>{shown(1), shown(2), shown(3)}),
              (std::vector<std::string>{"No", " Yes ", "Maybe"}));
    const std::string first = c.question->text();
    // "yes" matches " Yes " on button 2 and "maybe" matches button 3, so button 1 is wrong for
    // both questions.
    const int right = first == "q1" ? 2 : 3;
    button(1)->click();  // wrong
    // A wrong answer cannot be tapped twice here. The tint is therefore set as the button's
    // disabled colour, not on its image as in the picture scenes.
    EXPECT_FALSE(button(1)->interactable);
    EXPECT_EQ(button(1)->disabledColor, (rt::Color{0.8f, 0.27f, 0.3f, 1}));
    EXPECT_EQ(c.question->text(), first);
    button(right)->click();
    const double tapped = now();
    EXPECT_EQ(button(right)->disabledColor, (rt::Color{0.3f, 1, 0, 0.5f}));
    EXPECT_EQ(c.correctAnswers, 1);
    const double changed = timeWhen([&] { return c.question->text() != first; }, 2);
    // No name is spoken, so the wait is a fixed 0.8 s.
    EXPECT_NEAR(changed - tapped, 0.8, 2 * kFrame);
    EXPECT_EQ(shown(2), " Yes ");  // the same order again
    // The next question must make the buttons tappable again, or the ones used before would stay
    // dead.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(button(i)->interactable);
    EXPECT_EQ(c.wrongAnswers(), 1);
}

TEST_F(QuestionnaireTest, OneRecordCompletesAtOnceAndCountsTheVisitOnce) {
    startLesson(card(true, 17, {"MCQuestionnaireThreeChoices", "MCQuestionnaireThreeChoices"}));
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller<MCQuestionnaireThreeChoicesGM>(3);
    // Two choices read as the answer, so a second right tap is possible after the first has
    // disabled its button.
    c.slotData.list("FAP17_3") = {questionRecord<ScriptableMCQuestionnaireThreeChoices>("q", "a", {"a", "a", "b"})};
    step();
    EXPECT_FALSE(p.gameObject().activeSelf());
    button(1)->click();
    // The last question does not wait the 0.8 s: the panel is up as soon as the tap returns.
    EXPECT_TRUE(p.gameObject().activeSelf());
    button(2)->click();  // another right-reading button, still tappable
    // The second right tap must not finish the activity again, which would count the visit twice
    // and upset the choice of slot.
    EXPECT_EQ(gm().GetRepeatableDict()["MCQuestionnaireThreeChoices"], 1);
    EXPECT_EQ(c.correctAnswers, 1);
    // A wrong tap after the end is checked as usual: red, disabled, the wrong-answer sound.
    engine().audio().clearPlayLog();
    button(3)->click();
    EXPECT_FALSE(button(3)->isInteractable());
    ASSERT_EQ(played("AudioManager#1").size(), 1u);
    EXPECT_EQ(played("AudioManager#1")[0].clip, AudioManager::instance->wrongAnswerSFX->id);
    EXPECT_EQ(c.correctAnswers, 1);
}

TEST_F(QuestionnaireTest, BrokenContentIsLoggedAndPassedOver) {
    startLesson(card(true, 11, {"MCQuestionnaireThreeChoices"}));
    rt::LogCapture logs;
    auto& c = controller<MCQuestionnaireThreeChoicesGM>(3);
    // One record breaks two rules: too few choices for three buttons, and an answer that is not
    // among them. Both are logged before it is passed over.
    c.slotData.list("FAP11_3") = {questionRecord<ScriptableMCQuestionnaireThreeChoices>("short", "b", {"a"})};
    step();
    EXPECT_TRUE(logs.containsError("has 1 choices for 3 answer buttons"));
    EXPECT_TRUE(logs.containsError("record \"questionnaire/short\" of content slot FAP11_3 does not offer its answer \"b\""));
    EXPECT_TRUE(logs.containsError("Missing Next GameObject"));
    EXPECT_FALSE(button(2)->interactable);
    // Passing over the board counts as answering it, so the activity ends without a tap.
    EXPECT_EQ(c.correctAnswers, 1);
    // The one filled button is tapped after the end; the checks that follow show that the scene
    // still works and can be left.
    button(1)->click();
    std::vector<std::string> problems;
    c.validateContent(problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "content slot FAP11_3[0]: record \"questionnaire/short\" has 1 choices for 3 answer buttons"),
              problems.end());
    // Validation looks at all slots of the table, not just the one this lesson uses, so the
    // unfilled FAP4_4 is reported too.
    EXPECT_NE(std::find(problems.begin(), problems.end(), "content slot FAP4_4 is empty"), problems.end());
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

TEST_F(QuestionnaireTest, AnEmptyAnswerIsReportedAtEveryTap) {
    startLesson(card(true, 11, {"MCQuestionnaireTwoChoices"}));
    auto& c = controller<MCQuestionnaireTwoChoicesGM>(2);
    // Lesson 11 has no row in the two-choice table, so the fallback FAP7b_2 is filled. The blank
    // choice trims to the empty answer, which keeps this board from being passed over.
    c.slotData.list("FAP7b_2") = {questionRecord<ScriptableMCQuestionnaireTwoChoices>("q", "", {"x", " "}),
                 questionRecord<ScriptableMCQuestionnaireTwoChoices>("q2", "x", {"x", "y"})};
    step();
    // If q2 comes first, it is answered and its 0.8 s wait run out, so the record under test is on
    // show in either order.
    if (c.question->text() == "q2") {
        button(1)->click();
        advance(1);
    }
    // Capturing starts only now, so the count below covers just the two taps that follow.
    rt::LogCapture logs;
    button(1)->click();
    EXPECT_TRUE(logs.containsError("Empty current answers MCQuestionarire3Choice"));
    button(2)->click();  // blank reads as the empty answer
    EXPECT_EQ(logs.count("Empty current answers MCQuestionarire3Choice"), 2u);
}

}  // namespace
}  // namespace dalawa::testing
