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
    Slot Fap2_1, Fap3_1, Fap3_2, Fap5_4, Fap601, Fap602, Fap603, Fap604, Fap605;
    Slot Fap606, Fap607, Fap608, Fap609, Fap610, Fap611, Fap612, Fap613, Fap614;
    Slot Fap615, Fap616, Fap617, Fap618, Fap619, Fap620, Fap621, Fap622, Fap623;
    Slot Fap624, Fap625, Fap626, Fap9_1, Fap10_1, Fap16_1, Fap18_1, Fap19_1, Fap27_1;
    Slot Fap29_1, Fap31_1, Fap36_1, Fap39_1;
    Slot CSP2_3, CSP6_1, CSP7_1, CSP7_2, CSP7_3, CSP9_2, CSP11_1, CSP11_2, CSP13_2;
    Slot CSP13_3, CSP15_1, CSP16_1, CSP20_1, CSP21_1, CSP23_1, CSP25_3, CSP26_1, CSP28_1;
    Slot CSP28_3, CSP29_1, CSP32_2, CSP33_1, CSP35_1, CSP35_2, CSP36_2, CSP37_1, CSP38_1;
    Slot CSP39_1, CSP39_3, CSP41_2, CSP43_2, CSP43_4, CSP44_1;

    // The steps being shown: the chosen slot's list, or the list stored with the scene when the
    // table chooses no slot.
    Slot selectedPool;
    rt::Ref<rt::Image> stepImage;
    rt::Ref<rt::Text> stepDescription;
    int currentStep = 0;
    int currentLanguage = 0;
    rt::Ref<rt::Button> nextStepPanel;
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
    const ScriptableImageAssets* stepAt(int i) const;

    ActivityEnd end_;
    rt::RoutineHandle loading_;
    std::string slotName_ = "(none)";
    bool narrating_ = false;
    bool finished_ = false;
};

}  // namespace dalawa
