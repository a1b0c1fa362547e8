/*
 * Runs a questionnaire from the choice of its content to the end panel. start() has the subclass
 * choose and shuffle a list, SetupThePlayingField() lays out the record at currentQuestion,
 * CheckText() judges a tap, and CorrectAnswer() moves on after a pause. The run ends when
 * correctAnswers equals questionCount(), so whatever finishes a question must raise both counters
 * together. The validators report content and layout that would break this run.
 */
#include "activities/choice/MCQuestionnaireChoicesGM.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCQuestionnaireChoices)
void ScriptableMCQuestionnaireChoices::reflect(rt::TypeBuilder<ScriptableMCQuestionnaireChoices>& t) {
    using R = ScriptableMCQuestionnaireChoices;
    t.field("question", &R::question);
    t.field("questionClip", &R::questionClip);
    t.field("answer", &R::answer);
    t.field("questionVO", &R::questionVO);
    t.field("answerVO", &R::answerVO);
    t.field("choices", &R::choices);
}

void MCQuestionnaireChoicesBase::start() {
    end_.hideNext(*this);
    // The order matters: AssetSetup() decides which list is played, and the shuffle, the count and
    // the slot name in the messages all refer to that choice.
    AssetSetup();
    shuffleChosen();
    // With no question there is nothing to tap and the end test in CorrectAnswer() would not be
    // reached. The answer labels are blanked and the message names slot, lesson and visit, so the
    // gap in the content can be found.
    if (questionCount() == 0) {
        const ActivityContext at = ActivityContext::current();
        AnswerFeedback::blankAll(choices);
        end_.cannotPlay(chosenSlotName(), "content slot " + chosenSlotName() + " is empty for lesson " + std::to_string(at.lesson) +
                        ", visit " + std::to_string(at.visit));
        return;
    }
    SetupThePlayingField();
}

void MCQuestionnaireChoicesBase::SetupThePlayingField() {
    const ScriptableMCQuestionnaireChoices* r = questionAt(static_cast<std::size_t>(currentQuestion));
    if (!r) {
        rt::log::error(typeName() + ": content slot " + chosenSlotName() + " has no record at position " +
                       std::to_string(currentQuestion));
        return;
    }
    // CheckText() compares taps with this copy, so it must change together with the labels laid
    // out below.
    currentAnswer = r->answer;
    if (question) question->setText(r->question);
    if (r->questionClip) questionClip = r->questionClip;
    AnswerFeedback::showChoices(choices, r->choices,
                                typeName() + ": record " + quotedRecordId(r) + " of content slot " + chosenSlotName());
    bool offered = false;
    // Only choices that have a button count. With three buttons, an answer standing fourth in the
    // record is not offered, although the record contains it.
    for (std::size_t i = 0; i < choices.size() && i < r->choices.size(); ++i)
        if (choices[i] && rt::utf8::sameWord(r->choices[i], currentAnswer)) offered = true;
    if (offered) return;
    // Every button would turn red and leave the child stuck: the question is counted as done.
    rt::log::error(typeName() + ": record " + quotedRecordId(r) + " of content slot " + chosenSlotName() +
                   " does not offer its answer \"" + currentAnswer + "\"; the question is passed over");
    // A question passed over counts towards the end like one answered right. In a list of five
    // with one such record, four right taps and this step make 5; without it the end test would
    // stop at 4.
    ++correctAnswers;
    ++currentQuestion;
    if (static_cast<std::size_t>(correctAnswers) == questionCount()) {
        complete_ = true;
        end_.complete(chosenSlotName(), wrongAnswers());
    } else {
        // The next record is laid out at once, without the 0.8 second pause. The recursion is
        // bounded, as each pass raises correctAnswers by one until it equals questionCount().
        SetupThePlayingField();
    }
}

void MCQuestionnaireChoicesBase::CheckText(rt::Text* answerText) {
    if (currentAnswer.empty()) rt::log::error("Empty current answers MCQuestionarire3Choice");
    if (!answerText) {
        rt::log::error(typeName() + ": CheckText was given no answer label");
        return;
    }
    // After the last right answer the untapped buttons still take taps and are checked as usual; a
    // right one must not end the activity again.
    rt::Button* b = AnswerFeedback::buttonOf(answerText);
    if (rt::utf8::sameWord(answerText->text(), currentAnswer)) {
        if (complete_) return;
        feedback_.right(b);
        CorrectAnswer();
    } else {
        feedback_.wrong(b);
    }
}

void MCQuestionnaireChoicesBase::CorrectAnswer() {
    ++correctAnswers;
    ++currentQuestion;
    if (static_cast<std::size_t>(correctAnswers) == questionCount()) {
        complete_ = true;
        end_.complete(chosenSlotName(), wrongAnswers());
        return;
    }
    // The routine lets the finished question stay on screen for a moment; currentAnswer keeps its
    // old value until the delay is over.
    startRoutine(_SetupDelay());
}

rt::Routine MCQuestionnaireChoicesBase::_SetupDelay() {
    co_await rt::wait(0.8);
    SetupThePlayingField();
}

void MCQuestionnaireChoicesBase::PlayLabelVO() {
    if (questionClip && AudioManager::instance) AudioManager::instance->PlayInstructionsClip(questionClip, true);
}

void MCQuestionnaireChoicesBase::validateLayout(std::vector<std::string>& problems) const {
    if (choices.empty()) problems.push_back("choices names no answer label");
    // An empty reference is passed over here; only a label whose parent lacks a Button is
    // reported, since feedback is given on that button.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && !AnswerFeedback::buttonOf(choices[i].get()))
            problems.push_back("choices[" + std::to_string(i) + "]: the label's parent has no Button");
}

void MCQuestionnaireChoicesBase::validateRecord(const ScriptableMCQuestionnaireChoices& r, const std::string& where,
                                                std::vector<std::string>& problems) const {
    const std::string record = where + ": record " + quotedRecordId(&r);
    if (r.answer.empty()) problems.push_back(record + " has no answer");
    if (r.choices.size() < choices.size())
        problems.push_back(record + " has " + std::to_string(r.choices.size()) + " choices for " +
                           std::to_string(choices.size()) + " answer buttons");
    bool shown = false;
    // Applies the same limit as SetupThePlayingField(). With two buttons and the choices A, B, C,
    // the count test above is satisfied, but a record whose answer is C is still reported.
    for (std::size_t k = 0; k < r.choices.size() && k < choices.size(); ++k)
        shown = shown || rt::utf8::sameWord(r.choices[k], r.answer);
    if (!shown) problems.push_back(record + " does not offer its answer \"" + r.answer + "\" among the choices shown");
}

}  // namespace dalawa
