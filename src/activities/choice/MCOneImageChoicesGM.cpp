/*
 * Runs one choice activity as a loop of layout, tap and next layout. start picks and shuffles the
 * content, then SetupThePlayingField copies the record at currentQuestion into the picture, the
 * labels and currentAnswer. CheckClickedButton compares a tapped label with that copy, so a layout
 * must come before any tap; a right tap advances currentQuestion and either ends the activity or
 * goes through _SetupDelay back to the layout. The two validate methods test the scene and the
 * records for what this loop relies on.
 */
#include "activities/choice/MCOneImageChoicesGM.h"

#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageChoices)
void ScriptableMCOneImageChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageChoices>& t) {
    t.field("question", &ScriptableMCOneImageChoices::question);
    t.field("questionClip", &ScriptableMCOneImageChoices::questionClip);
    t.field("answer", &ScriptableMCOneImageChoices::answer);
    t.field("objects", &ScriptableMCOneImageChoices::objects);
    t.field("choices", &ScriptableMCOneImageChoices::choices);
}

// The order matters: AssetSetup chooses the slot, shuffleChosen reorders that slot, and
// questionCount then reports its records, so the test for an empty slot has to come after the
// choice.
void MCOneImageChoicesBase::start() {
    end_.hideNext(*this);
    AssetSetup();
    shuffleChosen();
    if (questionCount() == 0) {
        // Nothing to ask: the picture and answers stay empty, and the activity is skipped.
        const ActivityContext at = ActivityContext::current();
        AnswerFeedback::blankAll(choicesBox);
        end_.cannotPlay(chosenSlotName(), "content slot " + chosenSlotName() + " is empty for lesson " + std::to_string(at.lesson) +
                        ", visit " + std::to_string(at.visit));
        return;
    }
    SetupThePlayingField();
}

void MCOneImageChoicesBase::SetupThePlayingField() {
    const ScriptableMCOneImageChoices* r = questionAt(static_cast<std::size_t>(currentQuestion));
    // With no record the method returns before it touches anything, so the board keeps its
    // previous picture, words and answer.
    if (!r) {
        rt::log::error(typeName() + ": content slot " + chosenSlotName() + " has no record at position " +
                       std::to_string(currentQuestion));
        return;
    }
    // The labels change places and the record's words keep their order, so the words land on
    // different buttons without altering the shared record.
    Shuffler::Shuffle(choicesBox);
    // Only the first entry of objects is used. A missing picture does not stop the question,
    // because the answer is checked as text alone.
    if (r->objects.empty() || !r->objects[0]) {
        rt::log::error(typeName() + ": record " + quotedRecordId(r) + " of content slot " + chosenSlotName() +
                       " has no objects; the picture stays empty");
        scriptableSelectedAsset = nullptr;
    } else {
        scriptableSelectedAsset = r->objects[0];
    }
    _choices = r->choices;
    if (questionImage) questionImage->sprite = scriptableSelectedAsset ? scriptableSelectedAsset->imageAsset : nullptr;
    if (r->questionClip) questionLabelAudioClip = r->questionClip;
    if (question) question->setText(r->question);
    currentAnswer = r->answer;
    AnswerFeedback::showChoices(choicesBox, _choices,
                                typeName() + ": record " + quotedRecordId(r) + " of content slot " + chosenSlotName());
}

void MCOneImageChoicesBase::CheckClickedButton(rt::Text* _text) {
    if (!_text) {
        rt::log::error(typeName() + ": CheckClickedButton was given no answer label");
        return;
    }
    // The button is looked up before the comparison because both outcomes hand it to feedback_.
    rt::Button* b = AnswerFeedback::buttonOf(_text);
    if (!rt::utf8::equalsIgnoreCase(_text->text(), currentAnswer)) {
        feedback_.wrong(b);  // the same question stays; the other buttons stay as they are
        return;
    }
    feedback_.right(b);
    ++currentQuestion;
    // currentQuestion has already moved on, so it equals the count once the last question is
    // answered: with 3 questions the third right tap takes it from 2 to 3 and completes, while the
    // second takes it to 2 and starts the delay.
    if (static_cast<std::size_t>(currentQuestion) == questionCount()) end_.complete(chosenSlotName(), wrongAnswers());
    else startRoutine(_SetupDelay());
}

// The index was advanced before this routine started, so the layout after the pause reads the next
// record. The pause leaves the right answer's feedback on screen for a moment.
rt::Routine MCOneImageChoicesBase::_SetupDelay() {
    co_await rt::wait(0.8);
    SetupThePlayingField();
}

void MCOneImageChoicesBase::PlayLabelVO() {
    if (questionLabelAudioClip && AudioManager::instance)
        AudioManager::instance->PlayInstructionsClip(questionLabelAudioClip, true);
}

void MCOneImageChoicesBase::PlayAssetsVO() {
    if (!scriptableSelectedAsset || !AudioManager::instance) return;
    const int language = ActivityContext::current().languageIndex();
    // languageEntry returns a pointer to the list entry, or null when there is none to give, so it
    // is tested before the clip is taken from it.
    const auto* clip = languageEntry(scriptableSelectedAsset->voiceOver, language, scriptableSelectedAsset, "voiceOver");
    if (clip) AudioManager::instance->PlayVoiceOver(*clip, true);
}

void MCOneImageChoicesBase::validateLayout(std::vector<std::string>& problems) const {
    if (choicesBox.empty()) problems.push_back("choicesBox names no answer label");
    for (std::size_t i = 0; i < choicesBox.size(); ++i)
        if (choicesBox[i] && !AnswerFeedback::buttonOf(choicesBox[i].get()))
            problems.push_back("choicesBox[" + std::to_string(i) + "]: the label's parent has no Button");
}

// Adds one message for each problem found and carries on, so a single pass can report several
// faults in the same record.
void MCOneImageChoicesBase::validateRecord(const ScriptableMCOneImageChoices& r, const std::string& where,
                                           std::vector<std::string>& problems) const {
    const std::string record = where + ": record " + quotedRecordId(&r);
    // The voice-overs are looked at only in the else branch, since there is no picture to read
    // them from when the first test holds.
    if (r.objects.empty() || !r.objects[0])
        problems.push_back(record + " has no objects");
    else if (r.objects[0]->voiceOver.size() < 2)
        problems.push_back(record + " has a picture without voice-overs in both languages");
    if (r.choices.size() < choicesBox.size())
        problems.push_back(record + " has " + std::to_string(r.choices.size()) + " choices for " +
                           std::to_string(choicesBox.size()) + " answer buttons");
    bool answerShown = false;
    // Only as many choices as there are labels count as shown. With 3 labels and the choices cat,
    // dog, sun, cow, an answer of cow is at index 3, is never reached, and the record is reported.
    for (std::size_t k = 0; k < r.choices.size() && k < choicesBox.size(); ++k)
        if (rt::utf8::equalsIgnoreCase(r.choices[k], r.answer)) answerShown = true;
    if (!answerShown)
        problems.push_back(record + " does not offer its answer \"" + r.answer + "\" among the choices shown");
}

}  // namespace dalawa
