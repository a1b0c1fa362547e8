// The two simple multiple-choice controllers in a running app: the answer checks, silent colours
// against sounds, the 0.8 s pause against the next question at once, and the end of each.
#include "../../shell/ActivityScene.h"
#include "activities/choice/MultipleChoiceIllustrationsScene.h"
#include "activities/choice/MultipleChoiceOneImageScene.h"
#include "core/AudioManager.h"

namespace dalawa::testing {
namespace {

// Builds a question controller and its answer buttons in code, taps the answers and reads the
// outcome from texts, button colours, the play log and the completions journal. A test starts a
// lesson, calls oneImage() or illustrations(), assigns records made by item(), and then steps
// once; that step puts a question on the screen, so the records must be in place before it. Which
// record comes first is not fixed, so the tests read the question text or use records for which
// the order makes no difference. Buttons are found again by the text they show, through
// buttonShowing() or tap().
class SimpleChoiceTest : public ActivityFixture {
protected:
    // One record serves both controllers. Pictures and choices come from the same list, so entry i
    // of objects belongs to entry i of choices.
    ScriptableMultipleChoiceIllustrationsItems* item(const std::string& name, std::string answer,
                                                     std::vector<std::string> choices) {
        auto* r = record<ScriptableMultipleChoiceIllustrationsItems>("items/" + name);
        r->question = name;
        r->answer = std::move(answer);
        // The sprites are made before choices is moved away; after the move this loop would no
        // longer have the names.
        for (const auto& c : choices) r->objects.push_back(sprite("pictures/" + c));
        r->choices = std::move(choices);
        return r;
    }
    // Fills the controller's fields by hand and leaves its record list to the caller, who has to
    // set it before the next step. Three answers stand at x = -400, 0 and 400.
    MultipleChoiceOneImageScene& oneImage(int answers) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<MultipleChoiceOneImageScene>();
        c.question = &label("Question", nullptr);
        c.questionImage = &uiObject("Picture", nullptr, {0, 200}, {300, 300}).addComponent<rt::Image>();
        // The listeners run long after this function has returned, so they capture references by
        // value and test self at each click.
        rt::Ref<MultipleChoiceOneImageScene> self = &c;
        for (int i = 0; i < answers; ++i) {
            rt::Text& l = answerButton("Answer" + std::to_string(i + 1), {-400.0f + 400 * i, -150});
            rt::Ref<rt::Text> lr = &l;
            // answerButton() hands back the label; the Button sits on the label's parent.
            l.transform().parent()->gameObject().getComponent<rt::Button>()->onClick.addListener([self, lr] {
                if (self) self->CheckClickedButton(lr.get());
            });
            c.choicesBox.push_back(&l);
        }
        return c;
    }
    // Here the controller is given the button objects, not their labels, and each click passes on
    // the caption.
    MultipleChoiceIllustrationsScene& illustrations(int answers) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<MultipleChoiceIllustrationsScene>();
        c.question = &label("Question", nullptr);
        rt::Ref<MultipleChoiceIllustrationsScene> self = &c;
        for (int i = 0; i < answers; ++i) {
            rt::GameObject& b = uiObject("Answer" + std::to_string(i + 1), nullptr, {-400.0f + 400 * i, -150}, {300, 300});
            b.addComponent<rt::Image>();
            auto& button = b.addComponent<rt::Button>();
            // The picture is added before the caption, which makes the caption child 1.
            // buttonShowing() relies on that order.
            uiObject("Picture", &b.transform(), {0, 40}, {200, 200}).addComponent<rt::Image>();
            rt::Ref<rt::Text> caption = &label("Caption", &b.transform());
            button.onClick.addListener([self, caption] {
                if (self) self->CheckAnswer(caption.get());
            });
            c.choices.push_back(&b);
        }
        return c;
    }
    // Works for the buttons of both controllers. The match is exact, blanks and case included, and
    // null comes back when no button shows the text.
    rt::Button* buttonShowing(const std::string& text) {
        for (int i = 1; i <= 3; ++i)
            if (auto* o = engine().findByPath("TestCanvas/Answer" + std::to_string(i))) {
                // With two children the caption is the second, after the picture; otherwise the
                // label is the only child.
                rt::Transform* l = o->transform().childCount() > 1 ? o->transform().child(1) : o->transform().child(0);
                if (l->gameObject().getComponent<rt::Text>()->text() == text) return o->getComponent<rt::Button>();
            }
        return nullptr;
    }
    void tap(const std::string& text) { run("tap text:\"" + text + "\""); }
    // Counts since the last clearPlayLog(), so a test clears the log just before the tap it is
    // about.
    std::size_t sounds() { return played("AudioManager#1").size(); }
};

// Each case runs in its own lesson: bring "q" up, click the choice, then leave. "Apple" against
// "apple" raises currentQuestion by one, while " apple" against "apple" leaves it where it was.
TEST_F(SimpleChoiceTest, OneImageComparesCaseButNotBlanks) {
    struct Case {
        const char* shown;
        const char* answer;
        bool right;
    };
    for (Case k : {Case{"Apple", "apple", true}, Case{"ÑANGA", "ñanga", true}, Case{" apple", "apple", false},
                   Case{"apple ", "apple", false}}) {
        startLesson(card(true, 4, {"MCOneImageThreeChoices"}));
        auto& c = oneImage(3);
        c.scriptableMultipleChoiceItems = {item("q", k.answer, {k.shown, "x", "y"}), item("q2", "x", {"x", "y", "z"})};
        step();
        // When "q2" comes first, its right answer "x" is tapped. One second is longer than the 0.8
        // s pause, so "q" is up afterwards.
        if (c.question->text() != "q") {
            tap("x");
            advance(1);
        }
        ASSERT_EQ(c.question->text(), "q");
        // This is 0 or 1, depending on whether "q2" had to be answered first, so the check below
        // is relative to it.
        const int before = c.currentQuestion;
        engine().audio().clearPlayLog();
        ASSERT_TRUE(buttonShowing(k.shown));
        buttonShowing(k.shown)->click();
        EXPECT_EQ(c.currentQuestion, before + (k.right ? 1 : 0)) << k.shown;
        // No time passes after the click, so the old captions are still shown and the clicked
        // button can be found by its text, even after a right answer.
        EXPECT_FALSE(buttonShowing(k.shown)->interactable) << k.shown;
        EXPECT_EQ(buttonShowing(k.shown)->disabledColor,
                  k.right ? (rt::Color{0.3f, 1, 0, 0.5f}) : (rt::Color{0.8f, 0.27f, 0.3f, 1}));
        EXPECT_EQ(sounds(), 0u);  // silent either way
        // Leaves the scene so that the next round does not find this round's Answer1 to Answer3
        // under the same paths.
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(SimpleChoiceTest, OneImagePausesThenEndsWithoutCountingAVisit) {
    startLesson(card(true, 4, {"MCOneImageThreeChoices"}));
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = oneImage(3);
    // Both records have "cat" as answer and as first entry, so the taps and the expected picture
    // are the same whichever question comes first.
    c.scriptableMultipleChoiceItems = {item("q1", "cat", {"cat", "dog", "hen"}), item("q2", "cat", {"cat", "sun", "egg"})};
    step();
    const std::string first = c.question->text();
    EXPECT_EQ(c.questionImage->sprite->id, "pictures/cat");
    // The wrong tap does not block the question; it is the 1 in the journal entry checked at the
    // end.
    tap("dog");
    tap("cat");
    const double tapped = now();
    const double changed = timeWhen([&] { return c.question->text() != first; }, 2);
    // The change is noticed at a step of the clock, hence the tolerance of two frames.
    EXPECT_NEAR(changed - tapped, 0.8, 2 * kFrame);
    // A clicked button is switched off, so the next question has to switch it on again or its
    // answer could not be tapped.
    EXPECT_TRUE(buttonShowing("cat")->interactable);
    EXPECT_FALSE(p.gameObject().activeSelf());
    tap("cat");
    EXPECT_TRUE(p.gameObject().activeSelf());  // at once after the last record
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneImageThreeChoices"], 0);
    // Journaled once with the wrong tap; the scene chooses no content slot.
    EXPECT_EQ(completions(), std::vector<std::string>{"MCOneImageThreeChoices - 1"});
}

TEST_F(SimpleChoiceTest, IllustrationsTrimAndSoundAndMoveOnAtOnce) {
    startLesson(card(true, 4, {"MCOneImageThreeChoices"}));
    auto& c = illustrations(3);
    // The answer " Cat " has to match the caption "cat", which needs both the trimming and the
    // disregard of case; "SUN" against "sun" needs the second alone.
    c.scriptableMultipleChoiceIllustrationsItems = {item("q1", " Cat ", {"cat", "dog", "hen"}),
                                                    item("q2", "SUN", {"sun", "moon", "star"})};
    step();
    const std::string first = c.question->text();
    // Both captions follow from the question that happens to come first.
    const std::string right = first == "q1" ? "cat" : "sun";
    const std::string wrong = first == "q1" ? "dog" : "moon";
    ASSERT_TRUE(AudioManager::instance);
    AudioManager::instance->correctAnswerSFX = clip("sfx/correct", 0.3);
    AudioManager::instance->wrongAnswerSFX = clip("sfx/wrong", 0.3);
    engine().audio().clearPlayLog();
    tap(wrong);
    EXPECT_EQ(played("AudioManager#1").back().clip, "sfx/wrong");
    // A wrong picture stays tappable here, whereas the one-image controller switches the clicked
    // button off.
    EXPECT_TRUE(buttonShowing(wrong)->interactable);
    EXPECT_EQ(c.question->text(), first);
    tap(right);
    EXPECT_EQ(played("AudioManager#1").back().clip, "sfx/correct");
    EXPECT_NE(c.question->text(), first);  // the next question at once
    EXPECT_EQ(c.correctAnswers, 1);
}

// At the end "Fap4_2_Play" shows the end panel; any other scene opens the feedback panel, or logs
// and shows the end panel when the scene has none. A second tap on the last picture does nothing.
TEST_F(SimpleChoiceTest, IllustrationsEndDependsOnTheScene) {
    // The journal keeps the entries of earlier rounds, so the expected list grows with each scene
    // instead of starting again.
    std::vector<std::string> journaled;
    for (const char* sceneName : {"Fap4_2_Play", "MCOneImageThreeChoices"}) {
        startLesson(card(true, 4, {sceneName}));
        // A new capture for each round keeps the error of one scene from counting in the other.
        rt::LogCapture logs;
        auto& p = endPanel({phrase("Great job!", 1.0)}, {});
        auto& c = illustrations(2);
        // With a single record the first right tap is also the end of the activity.
        c.scriptableMultipleChoiceIllustrationsItems = {item("q", "cat", {"cat", "dog"})};
        step();
        ASSERT_EQ(scene(), sceneName);
        tap("dog");
        tap("cat");
        tap("cat");
        EXPECT_TRUE(p.gameObject().activeSelf()) << sceneName;
        journaled.push_back(std::string(sceneName) + " - 1");
        EXPECT_EQ(completions(), journaled) << sceneName;  // once, whichever panel comes first
        // The test builds no object with that tag, so "MCOneImageThreeChoices" must log the error
        // and "Fap4_2_Play" must not.
        EXPECT_EQ(logs.containsError("no object tagged \"FeedbackManager\""), std::string(sceneName) != "Fap4_2_Play")
            << sceneName;
        EXPECT_EQ(c.correctAnswers, 1);
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(SimpleChoiceTest, BrokenContentIsLoggedAndValidated) {
    startLesson(card(true, 4, {"MCOneImageThreeChoices"}));
    rt::LogCapture logs;
    auto& c = oneImage(3);
    // The record has no pictures, and two choices for three buttons, so two separate problems are
    // expected, once in the log and once from the validator.
    auto* bare = record<ScriptableMultipleChoiceIllustrationsItems>("items/bare");
    bare->answer = "a";
    bare->choices = {"a", "b"};
    c.scriptableMultipleChoiceItems = {bare};
    step();
    EXPECT_TRUE(logs.containsError("record \"items/bare\" has no picture"));
    EXPECT_TRUE(logs.containsError("has 2 choices for 3 answer buttons"));
    // The button that gets no choice is switched off, so it cannot be tapped as an answer.
    EXPECT_FALSE(buttonShowing("")->interactable);
    std::vector<std::string> problems;
    c.validateContent(problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "scriptableMultipleChoiceItems[0]: record \"items/bare\" has no picture",
                            "scriptableMultipleChoiceItems[0]: record \"items/bare\" has 2 choices for 3 answer buttons"}));
    c.scriptableMultipleChoiceItems.clear();
    // The list is emptied between the two calls so that the second comparison sees the new problem
    // alone.
    problems.clear();
    c.validateContent(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"scriptableMultipleChoiceItems names no question"});
    // Even with such a record the player can leave the scene.
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

}  // namespace
}  // namespace dalawa::testing
