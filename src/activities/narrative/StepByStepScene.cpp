/*
 * Shows a list of picture steps one at a time; a tap speaks the step on screen, and after a pause
 * the next one appears or the activity ends. start() turns track, lesson and visit into
 * selectedPool and slotName_, then Setup() fills the picture, the caption and currentClip for
 * currentStep. LoadNextStep() starts _LoadingStep(), which plays that clip, waits, and either
 * reports the end or advances currentStep and calls Setup() again. narrating_ and finished_ keep
 * taps from overlapping a narration or following the end.
 */
#include "activities/narrative/StepByStepScene.h"

#include "core/AudioManager.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableStepByStepItems)
void ScriptableStepByStepItems::reflect(rt::TypeBuilder<ScriptableStepByStepItems>& t) {
    t.field("scriptableImageAssets", &ScriptableStepByStepItems::scriptableImageAssets);
}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const StepByStepScene::Slots& StepByStepScene::slots() {
    using S = StepByStepScene;
    // Built on the first call and then used by reflect(), start() and validateContent(), so a new
    // list needs both a member and a row here. Rows with a visit number split a lesson: CSP lesson
    // 7 gives CSP7_1, CSP7_2 and CSP7_3 on visits 0, 1 and 2. The suffix of a name is not the
    // visit: CSP13_2 belongs to visit 0 and CSP13_3 to visit 1.
    static const Slots table{
        {Track::FAP, 2, kAnyVisit, &S::Fap2_1, "Fap2_1"},
        {Track::FAP, 3, 0, &S::Fap3_1, "Fap3_1"},
        {Track::FAP, 3, 1, &S::Fap3_2, "Fap3_2"},
        {Track::FAP, 5, kAnyVisit, &S::Fap5_4, "Fap5_4"},
        {Track::FAP, 601, kAnyVisit, &S::Fap601, "Fap601"},
        {Track::FAP, 602, kAnyVisit, &S::Fap602, "Fap602"},
        {Track::FAP, 603, kAnyVisit, &S::Fap603, "Fap603"},
        {Track::FAP, 604, kAnyVisit, &S::Fap604, "Fap604"},
        {Track::FAP, 605, kAnyVisit, &S::Fap605, "Fap605"},
        {Track::FAP, 606, kAnyVisit, &S::Fap606, "Fap606"},
        {Track::FAP, 607, kAnyVisit, &S::Fap607, "Fap607"},
        {Track::FAP, 608, kAnyVisit, &S::Fap608, "Fap608"},
        {Track::FAP, 609, kAnyVisit, &S::Fap609, "Fap609"},
        {Track::FAP, 610, kAnyVisit, &S::Fap610, "Fap610"},
        {Track::FAP, 611, kAnyVisit, &S::Fap611, "Fap611"},
        {Track::FAP, 612, kAnyVisit, &S::Fap612, "Fap612"},
        {Track::FAP, 613, kAnyVisit, &S::Fap613, "Fap613"},
        {Track::FAP, 614, kAnyVisit, &S::Fap614, "Fap614"},
        {Track::FAP, 615, kAnyVisit, &S::Fap615, "Fap615"},
        {Track::FAP, 616, kAnyVisit, &S::Fap616, "Fap616"},
        {Track::FAP, 617, kAnyVisit, &S::Fap617, "Fap617"},
        {Track::FAP, 618, kAnyVisit, &S::Fap618, "Fap618"},
        {Track::FAP, 619, kAnyVisit, &S::Fap619, "Fap619"},
        {Track::FAP, 620, kAnyVisit, &S::Fap620, "Fap620"},
        {Track::FAP, 621, kAnyVisit, &S::Fap621, "Fap621"},
        {Track::FAP, 622, kAnyVisit, &S::Fap622, "Fap622"},
        {Track::FAP, 623, kAnyVisit, &S::Fap623, "Fap623"},
        {Track::FAP, 624, kAnyVisit, &S::Fap624, "Fap624"},
        {Track::FAP, 625, kAnyVisit, &S::Fap625, "Fap625"},
        {Track::FAP, 626, kAnyVisit, &S::Fap626, "Fap626"},
        {Track::FAP, 9, kAnyVisit, &S::Fap9_1, "Fap9_1"},
        {Track::FAP, 10, kAnyVisit, &S::Fap10_1, "Fap10_1"},
        {Track::FAP, 16, kAnyVisit, &S::Fap16_1, "Fap16_1"},
        {Track::FAP, 18, kAnyVisit, &S::Fap18_1, "Fap18_1"},
        {Track::FAP, 19, kAnyVisit, &S::Fap19_1, "Fap19_1"},
        {Track::FAP, 27, kAnyVisit, &S::Fap27_1, "Fap27_1"},
        {Track::FAP, 29, kAnyVisit, &S::Fap29_1, "Fap29_1"},
        {Track::FAP, 31, kAnyVisit, &S::Fap31_1, "Fap31_1"},
        {Track::FAP, 36, kAnyVisit, &S::Fap36_1, "Fap36_1"},
        {Track::FAP, 39, kAnyVisit, &S::Fap39_1, "Fap39_1"},
        {Track::FAP, kOtherLesson, kAnyVisit, &S::Fap3_2, "Fap3_2"},
        {Track::CSP, 2, kAnyVisit, &S::CSP2_3, "CSP2_3"},
        {Track::CSP, 6, kAnyVisit, &S::CSP6_1, "CSP6_1"},
        {Track::CSP, 7, 0, &S::CSP7_1, "CSP7_1"},
        {Track::CSP, 7, 1, &S::CSP7_2, "CSP7_2"},
        {Track::CSP, 7, 2, &S::CSP7_3, "CSP7_3"},
        {Track::CSP, 9, kAnyVisit, &S::CSP9_2, "CSP9_2"},
        {Track::CSP, 11, 0, &S::CSP11_1, "CSP11_1"},
        {Track::CSP, 11, 1, &S::CSP11_2, "CSP11_2"},
        {Track::CSP, 13, 0, &S::CSP13_2, "CSP13_2"},
        {Track::CSP, 13, 1, &S::CSP13_3, "CSP13_3"},
        {Track::CSP, 15, kAnyVisit, &S::CSP15_1, "CSP15_1"},
        {Track::CSP, 16, kAnyVisit, &S::CSP16_1, "CSP16_1"},
        {Track::CSP, 20, kAnyVisit, &S::CSP20_1, "CSP20_1"},
        {Track::CSP, 21, kAnyVisit, &S::CSP21_1, "CSP21_1"},
        {Track::CSP, 23, kAnyVisit, &S::CSP23_1, "CSP23_1"},
        {Track::CSP, 25, kAnyVisit, &S::CSP25_3, "CSP25_3"},
        {Track::CSP, 26, kAnyVisit, &S::CSP26_1, "CSP26_1"},
        {Track::CSP, 28, 0, &S::CSP28_1, "CSP28_1"},
        {Track::CSP, 28, 1, &S::CSP28_3, "CSP28_3"},
        {Track::CSP, 29, kAnyVisit, &S::CSP29_1, "CSP29_1"},
        {Track::CSP, 32, kAnyVisit, &S::CSP32_2, "CSP32_2"},
        {Track::CSP, 33, kAnyVisit, &S::CSP33_1, "CSP33_1"},
        {Track::CSP, 35, 0, &S::CSP35_1, "CSP35_1"},
        {Track::CSP, 35, 1, &S::CSP35_2, "CSP35_2"},
        {Track::CSP, 36, kAnyVisit, &S::CSP36_2, "CSP36_2"},
        {Track::CSP, 37, kAnyVisit, &S::CSP37_1, "CSP37_1"},
        {Track::CSP, 38, kAnyVisit, &S::CSP38_1, "CSP38_1"},
        {Track::CSP, 39, 0, &S::CSP39_1, "CSP39_1"},
        {Track::CSP, 39, 1, &S::CSP39_3, "CSP39_3"},
        {Track::CSP, 41, kAnyVisit, &S::CSP41_2, "CSP41_2"},
        {Track::CSP, 43, 0, &S::CSP43_2, "CSP43_2"},
        {Track::CSP, 43, 1, &S::CSP43_4, "CSP43_4"},
        {Track::CSP, 44, kAnyVisit, &S::CSP44_1, "CSP44_1"},
        {Track::CSP, kOtherLesson, kAnyVisit, &S::CSP7_3, "CSP7_3", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(StepByStepScene)
void StepByStepScene::reflect(rt::TypeBuilder<StepByStepScene>& t) {
    // Registers the lists held by the table; the fields below are those that belong to no row.
    slots().reflect(t);
    t.field("selectedPool", &StepByStepScene::selectedPool);
    t.field("stepImage", &StepByStepScene::stepImage);
    t.field("stepDescription", &StepByStepScene::stepDescription);
    t.field("nextStepPanel", &StepByStepScene::nextStepPanel);
    t.op("LoadNextStep", &StepByStepScene::LoadNextStep);
    t.op("Setup", &StepByStepScene::Setup);
}

void StepByStepScene::start() {
    const ActivityContext at = ActivityContext::current();
    // Has to be set before Setup() runs, which uses it to pick the caption and the clip.
    currentLanguage = at.language;
    end_.hideNext(*this);
    ChosenSlot<ScriptableImageAssets> chosen = slots().choose(*this, at);
    // A chosen slot replaces the content's own selectedPool; without one that list stays and is
    // played under its field name. slotName_ is kept because the log messages and the report of
    // the end both need it.
    if (chosen) {
        selectedPool = chosen.list();
        slotName_ = chosen.name();
    } else {
        slotName_ = "selectedPool";
    }
    if (selectedPool.empty())
        // Nothing to show: the panel stays blank and its tap ends the activity after the pause.
        rt::log::error(typeName() + ": content slot " + slotName_ + " has no steps for lesson " +
                       std::to_string(at.lesson) + ", visit " + std::to_string(at.visit) +
                       "; the step panel ends the activity");
    Setup();
}

// A position outside the list and a null entry both give null, so callers need a single test. For
// an empty list even position 0 is null.
const ScriptableImageAssets* StepByStepScene::stepAt(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < selectedPool.size() ? selectedPool[static_cast<std::size_t>(i)] : nullptr;
}

void StepByStepScene::Setup() {
    const ScriptableImageAssets* step = stepAt(currentStep);
    // Cleared before anything else, so a blank step cannot speak the clip of the step before it.
    currentClip = nullptr;
    if (!step) {
        // start() has already logged an empty list, so only a gap in a filled one is reported
        // here.
        if (!selectedPool.empty())
            rt::log::error(typeName() + ": content slot " + slotName_ + " has no step at position " +
                           std::to_string(currentStep) + "; the step stays blank");
        // Picture and caption are emptied as well, since otherwise the step before would stay on
        // screen.
        if (stepImage) stepImage->sprite = nullptr;
        if (stepDescription) stepDescription->setText("");
        return;
    }
    if (stepImage) stepImage->sprite = step->imageAsset;
    const std::string* caption = languageEntry(step->objectName, currentLanguage, step, "objectName");
    // Without an entry for the language the caption becomes empty, so the text of the step before
    // does not remain under the new picture.
    if (stepDescription) stepDescription->setText(caption ? *caption : std::string());
    // The entries are pointers themselves, hence two levels: a null outer pointer means no entry
    // was found, a null inner one an entry without a clip. Either way currentClip ends up null,
    // and _LoadingStep() falls back to kMissingClipLength.
    const rt::AudioClip* const* clip = languageEntry(step->voiceOver, currentLanguage, step, "voiceOver");
    currentClip = clip ? *clip : nullptr;
}

void StepByStepScene::LoadNextStep() {
    // The test comes before the click sound, so a refused tap is silent.
    if (narrating_ || finished_) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // Set before the routine starts, so the guard does not depend on the panel being switched off,
    // or on there being a panel at all.
    narrating_ = true;
    startSingleRoutine(loading_, _LoadingStep());
}

rt::Routine StepByStepScene::_LoadingStep() {
    // Switched on again only when another step follows; after the last step it remains off.
    if (nextStepPanel) nextStepPanel->interactable = false;
    // Stands in for the clip's length when there is none, so a step without a voice still stays on
    // screen for a while and then moves on like the others.
    double length = kMissingClipLength;
    if (currentClip) {
        length = currentClip->length;
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(currentClip, true);
    } else {
        const ScriptableImageAssets* step = stepAt(currentStep);
        rt::log::error(typeName() + ": no clip for step " + quotedRecordId(step) + " of content slot " + slotName_);
    }
    // The time comes from the clip's length and not from the audio channel, so the steps advance
    // even without an AudioManager.
    co_await rt::wait(length + kPauseAfterClip);
    narrating_ = false;
    // One is added to the position instead of taken from the size, because size() - 1 of an empty
    // list would wrap to a huge number and the activity would not end. With no steps, 1 >= 0 ends
    // it at the first tap; with three, positions 0 and 1 move on and position 2 ends it.
    if (static_cast<std::size_t>(currentStep) + 1 >= selectedPool.size()) {
        finished_ = true;  // the step panel stays off
        end_.complete(slotName_, 0);  // nothing to answer wrongly
        co_return;
    }
    // The order matters: Setup() reads the new position, and the panel accepts taps only once the
    // new picture, caption and clip are in place.
    ++currentStep;
    Setup();
    if (nextStepPanel) nextStepPanel->interactable = true;
}

void StepByStepScene::validateContent(std::vector<std::string>& problems) const {
    if (!nextStepPanel) problems.push_back("nextStepPanel names no step panel");
    slots().validate(*this, problems, [](const ScriptableImageAssets& r, const std::string& where, std::vector<std::string>& out) {
        const std::string step = where + ": step " + quotedRecordId(&r);
        // Only the number of captions is checked, so an empty caption text passes.
        if (r.objectName.size() < 2) out.push_back(step + " has no caption in both languages");
        if (r.voiceOver.size() < 2) out.push_back(step + " has no voice-over in both languages");
        // Catches lists that are long enough but have gaps: with a clip at 0 and null at 1, the
        // size check passes and language 1 is reported here.
        for (std::size_t i = 0; i < r.voiceOver.size(); ++i)
            if (!r.voiceOver[i]) out.push_back(step + " names no voice-over clip at language " + std::to_string(i));
        if (!r.imageAsset) out.push_back(step + " has no picture");
    });
}

}  // namespace dalawa
