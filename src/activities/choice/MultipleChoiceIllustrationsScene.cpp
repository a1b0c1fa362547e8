/*
 * Plays one shuffled list of picture questions held by the controller itself.
 * SetupThePlayingGround() deals the current record onto shuffled buttons, CheckAnswer() compares
 * the tapped caption with its answer and moves on without a pause, and finish() opens the panel
 * that suits the scene. The flag done_ closes the activity to further taps. The scene name decides
 * both how the activity ends and which tagged objects are asked for, so finish() and tagsNeeded()
 * must agree.
 */
#include "activities/choice/MultipleChoiceIllustrationsScene.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(MultipleChoiceIllustrationsScene)
void MultipleChoiceIllustrationsScene::reflect(rt::TypeBuilder<MultipleChoiceIllustrationsScene>& t) {
    using C = MultipleChoiceIllustrationsScene;
    t.field("scriptableMultipleChoiceIllustrationsItems", &C::scriptableMultipleChoiceIllustrationsItems);
    t.field("choices", &C::choices);
    t.field("question", &C::question);
    t.op("SetupThePlayingGround", &C::SetupThePlayingGround);
    t.op("CheckAnswer", &C::CheckAnswer);
}

void MultipleChoiceIllustrationsScene::start() {
    end_.hideNext(*this);
    // Shuffling once and then walking the index upwards plays each entry of the list once, in a
    // new order.
    Shuffler::Shuffle(scriptableMultipleChoiceIllustrationsItems);
    if (scriptableMultipleChoiceIllustrationsItems.empty()) {
        rt::log::error("MultipleChoiceIllustrationsScene: scriptableMultipleChoiceIllustrationsItems names no question");
        // No answer has been set yet, so a tap on a blank caption could match the empty string and
        // end the activity; done_ makes CheckAnswer() ignore it.
        done_ = true;
        return;
    }
    SetupThePlayingGround();
}

void MultipleChoiceIllustrationsScene::SetupThePlayingGround() {
    const auto& items = scriptableMultipleChoiceIllustrationsItems;
    const std::size_t at = static_cast<std::size_t>(currentQuestionIndex);
    // A position past the end and a null entry are treated alike: both leave r null and are
    // reported below.
    const ScriptableMultipleChoiceIllustrationsItems* r = at < items.size() ? items[at] : nullptr;
    if (!r) {
        rt::log::error("MultipleChoiceIllustrationsScene: scriptableMultipleChoiceIllustrationsItems has no record at "
                       "position " + std::to_string(currentQuestionIndex));
        return;
    }
    // The buttons are shuffled, not the record's choices. Picture i and caption i therefore stay
    // together and only land on a different button each time.
    Shuffler::Shuffle(choices);
    if (question) question->setText(r->question);
    answer = r->answer;
    // A mismatch is logged but does not stop the layout. With four choices, three pictures and
    // four buttons, the fourth button shows its caption without a picture and can still be tapped.
    if (r->choices.size() > choices.size() || r->choices.size() > r->objects.size())
        rt::log::error("MultipleChoiceIllustrationsScene: record " + quotedRecordId(r) + " has " +
                       std::to_string(r->choices.size()) + " choices for " + std::to_string(r->objects.size()) +
                       " pictures and " + std::to_string(choices.size()) + " answer buttons");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        rt::GameObject* o = choices[i].get();
        if (!o) continue;
        const bool has = i < r->choices.size();
        if (rt::Transform* c = o->transform().child(0))
            if (auto* picture = c->gameObject().getComponent<rt::Image>())
                picture->sprite = has && i < r->objects.size() ? r->objects[i] : nullptr;
        if (rt::Transform* c = o->transform().child(1))
            if (auto* caption = c->gameObject().getComponent<rt::Text>()) caption->setText(has ? r->choices[i] : "");
        // A button beyond the record's choices is blank and takes no tap.
        if (auto* b = o->getComponent<rt::Button>()) b->interactable = has;
    }
}

void MultipleChoiceIllustrationsScene::CheckAnswer(rt::Text* answerText) {
    if (!answerText) {
        rt::log::error("MultipleChoiceIllustrationsScene: CheckAnswer was given no answer label");
        return;
    }
    if (done_) return;
    // A wrong tap leaves the question and its buttons as they are, so the child can try again.
    if (!rt::utf8::sameWord(answerText->text(), answer)) {
        feedback_.wrong();
        return;
    }
    AnswerFeedback::playRightSound();
    ++correctAnswers;
    ++currentQuestionIndex;
    // With five questions the fourth right answer gives 4 < 5 and lays out the next one; the fifth
    // gives 5 < 5, which is false, and finishes.
    if (static_cast<std::size_t>(correctAnswers) < scriptableMultipleChoiceIllustrationsItems.size())
        SetupThePlayingGround();
    else
        finish();
}

void MultipleChoiceIllustrationsScene::finish() {
    // Set before either panel is opened, and on both paths.
    done_ = true;  // a second tap on the last right picture must not open the panels twice
    // The scene chooses no content slot: its journal row carries none.
    if (engine().scenes().activeSceneName() == "Fap4_2_Play") {
        end_.complete("", feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
        return;
    }
    end_.completeWithFeedback("", feedback_.wrongAnswers());
}

// Mirrors the branch in finish(): the feedback panel is asked for only where
// completeWithFeedback() is used. One matching name in the list is enough to leave it out.
std::vector<std::string> MultipleChoiceIllustrationsScene::tagsNeeded(const std::vector<std::string>& sceneNames) const {
    for (const std::string& n : sceneNames)
        if (n == "Fap4_2_Play") return {"Next"};
    return {"Next", "FeedbackManager"};
}

void MultipleChoiceIllustrationsScene::validateContent(std::vector<std::string>& problems) const {
    if (choices.empty()) problems.push_back("choices names no answer button");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const rt::GameObject* o = choices[i].get();
        const std::string where = "choices[" + std::to_string(i) + "]";
        // The layout skips an empty entry, and the choice with that index is then shown on no
        // button.
        if (!o) {
            problems.push_back(where + " names no object");
            continue;
        }
        // These are the child positions SetupThePlayingGround() writes to. It passes over a
        // missing child or component without a message, so a badly built button is reported here.
        const rt::Transform* p = o->transform().child(0);
        const rt::Transform* c = o->transform().child(1);
        if (!o->getComponent<rt::Button>() || !p || !p->gameObject().getComponent<rt::Image>() || !c ||
            !c->gameObject().getComponent<rt::Text>())
            problems.push_back(where + ": the answer button needs a Button, a first child with an Image and a second "
                                       "with a Text");
    }
    // The two flags follow the play: a picture is needed for each choice rather than one for the
    // record, and answers are compared trimmed, as CheckAnswer() does.
    validateChoiceRecords(scriptableMultipleChoiceIllustrationsItems, "scriptableMultipleChoiceIllustrationsItems",
                    choices.size(), false, true, problems);
}

}  // namespace dalawa
