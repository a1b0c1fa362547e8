/*
 * Shows a lesson's steps one at a time and speaks each one when its panel is tapped. start() puts
 * the chosen slot's list in selectedPool and Setup() displays the step at currentStep and sets
 * currentClip, which must happen before that step can be spoken. LoadNextStep() then starts
 * _LoadingStep(), which plays the clip, waits, and either moves on through Setup() or ends the
 * activity, while _BeatWhileSpeaking() pulses the speaking mark. narrating_ keeps the two routines
 * in step and, together with finished_, decides whether a tap counts.
 */
#include "activities/narrative/StepByStepScene.h"

#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableStepByStepItems)
void ScriptableStepByStepItems::reflect(rt::TypeBuilder<ScriptableStepByStepItems>& t) {
    t.field("scriptableImageAssets", &ScriptableStepByStepItems::scriptableImageAssets);
}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const StepByStepScene::Slots& StepByStepScene::slots() {
    // Built on the first call and kept for the rest of the program. reflect(), start() and
    // validateContent() all go through this one table, so a slot added here reaches the three of
    // them.
    static const Slots table{Slots::aroundFapSubScreenLessons(
        {
            {Track::FAP, 2, kAnyVisit, "Fap2_1"},
            {Track::FAP, 3, 0, "Fap3_1"},
            {Track::FAP, 3, 1, "Fap3_2"},
            {Track::FAP, 5, kAnyVisit, "Fap5_4"}
        },
        {
            {Track::FAP, 9, kAnyVisit, "Fap9_1"},
            {Track::FAP, 10, kAnyVisit, "Fap10_1"},
            {Track::FAP, 16, kAnyVisit, "Fap16_1"},
            {Track::FAP, 18, kAnyVisit, "Fap18_1"},
            {Track::FAP, 19, kAnyVisit, "Fap19_1"},
            {Track::FAP, 27, kAnyVisit, "Fap27_1"},
            {Track::FAP, 29, kAnyVisit, "Fap29_1"},
            {Track::FAP, 31, kAnyVisit, "Fap31_1"},
            {Track::FAP, 36, kAnyVisit, "Fap36_1"},
            {Track::FAP, 39, kAnyVisit, "Fap39_1"},
            {Track::FAP, kOtherLesson, kAnyVisit, "Fap3_2"},
            {Track::CSP, 2, kAnyVisit, "CSP2_3"},
            {Track::CSP, 6, kAnyVisit, "CSP6_1"},
            {Track::CSP, 7, 0, "CSP7_1"},
            {Track::CSP, 7, 1, "CSP7_2"},
            {Track::CSP, 7, 2, "CSP7_3"},
            {Track::CSP, 9, kAnyVisit, "CSP9_2"},
            {Track::CSP, 11, 0, "CSP11_1"},
            {Track::CSP, 11, 1, "CSP11_2"},
            {Track::CSP, 13, 0, "CSP13_2"},
            {Track::CSP, 13, 1, "CSP13_3"},
            {Track::CSP, 15, kAnyVisit, "CSP15_1"},
            {Track::CSP, 16, kAnyVisit, "CSP16_1"},
            {Track::CSP, 20, kAnyVisit, "CSP20_1"},
            {Track::CSP, 21, kAnyVisit, "CSP21_1"},
            {Track::CSP, 23, kAnyVisit, "CSP23_1"},
            {Track::CSP, 25, kAnyVisit, "CSP25_3"},
            {Track::CSP, 26, kAnyVisit, "CSP26_1"},
            {Track::CSP, 28, 0, "CSP28_1"},
            {Track::CSP, 28, 1, "CSP28_3"},
            {Track::CSP, 29, kAnyVisit, "CSP29_1"},
            {Track::CSP, 32, kAnyVisit, "CSP32_2"},
            {Track::CSP, 33, kAnyVisit, "CSP33_1"},
            {Track::CSP, 35, 0, "CSP35_1"},
            {Track::CSP, 35, 1, "CSP35_2"},
            {Track::CSP, 36, kAnyVisit, "CSP36_2"},
            {Track::CSP, 37, kAnyVisit, "CSP37_1"},
            {Track::CSP, 38, kAnyVisit, "CSP38_1"},
            {Track::CSP, 39, 0, "CSP39_1"},
            {Track::CSP, 39, 1, "CSP39_3"},
            {Track::CSP, 41, kAnyVisit, "CSP41_2"},
            {Track::CSP, 43, 0, "CSP43_2"},
            {Track::CSP, 43, 1, "CSP43_4"},
            {Track::CSP, 44, kAnyVisit, "CSP44_1"},
            {Track::CSP, kOtherLesson, kAnyVisit, "CSP7_3", "CESP"}
        })};
    return table;
}

DALAWA_REGISTER(StepByStepScene)
void StepByStepScene::reflect(rt::TypeBuilder<StepByStepScene>& t) {
    slots().reflect(t);
    t.field("selectedPool", &StepByStepScene::selectedPool);
    t.field("stepImage", &StepByStepScene::stepImage);
    t.field("stepDescription", &StepByStepScene::stepDescription);
    t.field("nextStepPanel", &StepByStepScene::nextStepPanel);
    t.field("speakingMark", &StepByStepScene::speakingMark);
    t.op("LoadNextStep", &StepByStepScene::LoadNextStep);
    t.op("Setup", &StepByStepScene::Setup);
}

void StepByStepScene::start() {
    // Read once, so the slot that is chosen and the lesson and visit named in the message below
    // belong together.
    const ActivityContext at = ActivityContext::current();
    currentLanguage = at.languageIndex();
    end_.hideNext(*this);
    ChosenSlot<ScriptableImageAssets> chosen = slots().choose(*this, at);
    if (chosen) {
        selectedPool = chosen.list();
        slotName_ = chosen.name();
    } else {
        // No slot was chosen, so the list stored with the scene is played and messages name that
        // field instead.
        slotName_ = "selectedPool";
    }
    // Runs before the check for an empty list so that the picture and caption are blanked in that
    // case too. Setup() logs nothing then, which leaves the report to cannotPlay() below.
    Setup();
    if (!anyRecord(selectedPool)) {
        // Also makes LoadNextStep() ignore every tap from here on.
        finished_ = true;  // the step panel stays off
        if (nextStepPanel) nextStepPanel->interactable = false;
        end_.cannotPlay(slotName_, "content slot " + slotName_ + " has no steps for lesson " + std::to_string(at.lesson) +
                                       ", visit " + std::to_string(at.visit));
    }
}

// Gives null both for a position outside the list and for an entry that names no record, so
// callers have a single case to handle.
const ScriptableImageAssets* StepByStepScene::stepAt(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < selectedPool.size() ? selectedPool[static_cast<std::size_t>(i)] : nullptr;
}

void StepByStepScene::Setup() {
    const ScriptableImageAssets* step = stepAt(currentStep);
    // Cleared first so that a blank step cannot speak the clip of the step before it.
    currentClip = nullptr;
    if (!step) {
        if (anyRecord(selectedPool))
            rt::log::error(typeName() + ": content slot " + slotName_ + " has no step at position " +
                           std::to_string(currentStep) + "; the step stays blank");
        if (stepImage) stepImage->sprite = nullptr;
        if (stepDescription) stepDescription->setText("");
        return;
    }
    if (stepImage) stepImage->sprite = step->imageAsset;
    const std::string* caption = languageEntry(step->objectName, currentLanguage, step, "objectName");
    if (stepDescription) stepDescription->setText(caption ? *caption : std::string());
    // The outer pointer is null when there is no entry for the language, and the inner one when
    // the entry names no clip. Both end as a null currentClip, which _LoadingStep() replaces with
    // a short silence.
    const rt::AudioClip* const* clip = languageEntry(step->voiceOver, currentLanguage, step, "voiceOver");
    currentClip = clip ? *clip : nullptr;
}

void StepByStepScene::LoadNextStep() {
    if (narrating_ || finished_) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // Set before either routine starts: it turns away a second tap, and the beat loop runs only
    // while it holds.
    narrating_ = true;
    startSingleRoutine(loading_, _LoadingStep());
    if (narrating_) startSingleRoutine(beat_, _BeatWhileSpeaking());
}

rt::Routine StepByStepScene::_BeatWhileSpeaking() {
    rt::GameObject* mark = speakingMark.get();
    if (!mark) co_return;
    rt::TweenManager& tweens = engine().tweens();
    while (narrating_ && speakingMark) {
        tweens.scaleTo(mark->transform(), {1.25f, 1.25f, 1}, 0.25f);
        co_await rt::wait(0.25);
        // The mark may have gone during the wait, so the reference is tested again before the
        // plain pointer is used.
        if (!speakingMark) co_return;
        tweens.scaleTo(mark->transform(), {1, 1, 1}, 0.25f);
        co_await rt::wait(0.25);
    }
    // Leaves the mark at exactly its normal size, wherever the last tween had got to.
    if (speakingMark) mark->transform().setLocalScale({1, 1, 1});
}

rt::Routine StepByStepScene::_LoadingStep() {
    if (nextStepPanel) nextStepPanel->interactable = false;
    // Without a clip the step lasts 0.5 + 0.5 = 1 second, so one missing recording does not halt
    // the sequence. A clip of 2 seconds gives 2.5.
    double length = kMissingClipLength;
    if (currentClip) {
        // The length comes from the clip itself, so the timing is the same when there is no audio
        // manager to play it.
        length = currentClip->length;
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(currentClip, true);
    } else {
        const ScriptableImageAssets* step = stepAt(currentStep);
        rt::log::error(typeName() + ": no clip for step " + quotedRecordId(step) + " of content slot " + slotName_);
    }
    co_await rt::wait(length + kPauseAfterClip);
    // Cleared only after the pause, so the mark goes on beating through it, and on the last step
    // too, so that the beat stops.
    narrating_ = false;
    // Adding one on the left avoids size() - 1, which would wrap around for an empty list. With
    // three steps, position 1 gives 2 and goes on, while position 2 gives 3 and ends.
    if (static_cast<std::size_t>(currentStep) + 1 >= selectedPool.size()) {
        finished_ = true;  // the step panel stays off
        end_.complete(slotName_, 0);  // nothing to answer wrongly
        co_return;
    }
    // The next step is in place, with its own clip, before the panel takes taps again.
    ++currentStep;
    Setup();
    if (nextStepPanel) nextStepPanel->interactable = true;
}

void StepByStepScene::validateContent(std::vector<std::string>& problems) const {
    if (!nextStepPanel) problems.push_back("nextStepPanel names no step panel");
    slots().validate(*this, problems, [](const ScriptableImageAssets& r, const std::string& where, std::vector<std::string>& out) {
        const std::string step = where + ": step " + quotedRecordId(&r);
        // Only the number of entries is tested here, one for each of the two languages.
        if (r.objectName.size() < 2) out.push_back(step + " has no caption in both languages");
        if (r.voiceOver.size() < 2) out.push_back(step + " has no voice-over in both languages");
        // Two entries satisfy the count above even when one of them is null, so each entry is
        // looked at as well.
        for (std::size_t i = 0; i < r.voiceOver.size(); ++i)
            if (!r.voiceOver[i]) out.push_back(step + " names no voice-over clip at language " + std::to_string(i));
        if (!r.imageAsset) out.push_back(step + " has no picture");
    });
}

}  // namespace dalawa
