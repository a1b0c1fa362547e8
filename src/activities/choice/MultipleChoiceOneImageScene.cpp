/*
 * Runs a quiz of one picture and several word buttons over a list shuffled once in start.
 * SetupThePlayingField copies the current record into the labels and currentAnswer, and
 * CheckClickedButton judges a tap against that copy. A right answer moves the position on at once,
 * but the new layout waits for the routine _SetupDelay; after the last record the activity
 * completes instead. AnswerFeedback keeps the count of wrong answers that is reported at the end.
 */
#include "activities/choice/MultipleChoiceOneImageScene.h"

#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(MultipleChoiceOneImageScene)
void MultipleChoiceOneImageScene::reflect(rt::TypeBuilder<MultipleChoiceOneImageScene>& t) {
    using C = MultipleChoiceOneImageScene;
    t.field("scriptableMultipleChoiceItems", &C::scriptableMultipleChoiceItems);
    t.field("choicesBox", &C::choicesBox);
    t.field("question", &C::question);
    t.field("questionImage", &C::questionImage);
    t.op("SetupThePlayingField", &C::SetupThePlayingField);
    t.op("CheckClickedButton", &C::CheckClickedButton);
}

void MultipleChoiceOneImageScene::start() {
    end_.hideNext(*this);
    Shuffler::Shuffle(scriptableMultipleChoiceItems);
    if (scriptableMultipleChoiceItems.empty()) {
        rt::log::error("MultipleChoiceOneImageScene: scriptableMultipleChoiceItems names no question");
        // The class keeps no finished flag, so with nothing to ask the buttons themselves are
        // switched off.
        for (auto& label : choicesBox)
            if (rt::Button* b = AnswerFeedback::buttonOf(label.get())) b->interactable = false;
        return;
    }
    SetupThePlayingField();
}

void MultipleChoiceOneImageScene::SetupThePlayingField() {
    // The cast makes a negative position huge, so one comparison rejects it along with a position
    // past the end.
    const std::size_t at = static_cast<std::size_t>(currentQuestion);
    const ScriptableMultipleChoiceIllustrationsItems* r =
        at < scriptableMultipleChoiceItems.size() ? scriptableMultipleChoiceItems[at] : nullptr;
    if (!r) {
        rt::log::error("MultipleChoiceOneImageScene: scriptableMultipleChoiceItems has no record at position " +
                       std::to_string(currentQuestion));
        return;
    }
    // Shuffling the labels varies where each word appears, while _choices keeps the record's own
    // order.
    Shuffler::Shuffle(choicesBox);
    _choices = r->choices;
    if (r->objects.empty())
        rt::log::error("MultipleChoiceOneImageScene: record " + quotedRecordId(r) + " has no picture");
    // Just the first picture of the record is used. A record without one clears the image, so the
    // previous question's picture does not stay beside the new text.
    if (questionImage) questionImage->sprite = r->objects.empty() ? nullptr : r->objects[0];
    if (question) question->setText(r->question);
    currentAnswer = r->answer;
    AnswerFeedback::showChoices(choicesBox, _choices, "MultipleChoiceOneImageScene: record " + quotedRecordId(r));
}

void MultipleChoiceOneImageScene::CheckClickedButton(rt::Text* _text) {
    if (!_text) {
        rt::log::error("MultipleChoiceOneImageScene: CheckClickedButton was given no answer label");
        return;
    }
    rt::Button* b = AnswerFeedback::buttonOf(_text);
    // "CAT" matches "cat", but "cat " with a trailing blank does not.
    if (!rt::utf8::equalsIgnoreCase(_text->text(), currentAnswer)) {
        feedback_.wrong(b, AnswerFeedback::Sound::Silent);
        return;
    }
    feedback_.right(b, AnswerFeedback::Sound::Silent);
    // Must come before the test: with 3 records the third right answer gives 3 == 3 and ends the
    // activity. Otherwise currentQuestion already names the next record while the labels and
    // currentAnswer keep the old one until the delay is over.
    ++currentQuestion;
    // The scene chooses no content slot: its journal row carries none.
    if (static_cast<std::size_t>(currentQuestion) == scriptableMultipleChoiceItems.size())
        end_.complete("", feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
    else startRoutine(_SetupDelay());
}

rt::Routine MultipleChoiceOneImageScene::_SetupDelay() {
    // Control goes back to the tap handler here, so the coloured button stays in view before the
    // layout replaces it.
    co_await rt::wait(0.8);
    SetupThePlayingField();
}

void MultipleChoiceOneImageScene::validateContent(std::vector<std::string>& problems) const {
    if (choicesBox.empty()) problems.push_back("choicesBox names no answer label");
    for (std::size_t i = 0; i < choicesBox.size(); ++i)
        if (choicesBox[i] && !AnswerFeedback::buttonOf(choicesBox[i].get()))
            problems.push_back("choicesBox[" + std::to_string(i) + "]: the label's parent has no Button");
    validateChoiceRecords(scriptableMultipleChoiceItems, "scriptableMultipleChoiceItems", choicesBox.size(), true, false,
                    problems);
}

}  // namespace dalawa
