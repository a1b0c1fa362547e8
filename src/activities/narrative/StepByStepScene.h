// A narrated sequence of steps: the controller of the scene "StepByStep". One step at a time (a
// picture and its caption); a tap on the step panel speaks it, and half a second after the voice-over
// the next step appears, or after the last one the activity ends.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// A list of steps as one record; kept for content that groups its steps this way.
class ScriptableStepByStepItems : public rt::Record {
    DALAWA_TYPE(ScriptableStepByStepItems, rt::Record)
public:
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
};

class StepByStepScene : public rt::Component {
    DALAWA_TYPE(StepByStepScene, rt::Component)
public:
    using Slots = ContentSlots<StepByStepScene, ScriptableImageAssets>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // The steps being shown: the chosen slot's list, or the list stored with the scene when the
    // table chooses no slot.
    Slot selectedPool;
    rt::Ref<rt::Image> stepImage;
    rt::Ref<rt::Text> stepDescription;
    int currentStep = 0;
    int currentLanguage = 0;
    rt::Ref<rt::Button> nextStepPanel;
    // A mark on the panel (its speaker) that beats while a step is spoken, so the child sees the card
    // is talking rather than switched off.
    rt::Ref<rt::GameObject> speakingMark;
    const rt::AudioClip* currentClip = nullptr;

    // The pause after a step's voice-over, before the next step appears.
    static constexpr double kPauseAfterClip = 0.5;
    // How long a step without a voice-over clip counts as speaking, so the sequence goes on.
    static constexpr double kMissingClipLength = 0.5;

    static const Slots& slots();

    // The step panel's action: the click sound, then the step is spoken and the next one follows.
    // Ignored while a step is being spoken and after the last step.
    void LoadNextStep();
    // Shows step currentStep.
    void Setup();

    bool narrating() const { return narrating_; }
    bool finished() const { return finished_; }
    const std::string& selectedSlotName() const { return slotName_; }
    rt::GameObject* next() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _LoadingStep();
    rt::Routine _BeatWhileSpeaking();
    const ScriptableImageAssets* stepAt(int i) const;

    ActivityEnd end_;
    rt::RoutineHandle loading_;
    rt::RoutineHandle beat_;
    std::string slotName_ = "(none)";
    bool narrating_ = false;
    bool finished_ = false;
};

}  // namespace dalawa
