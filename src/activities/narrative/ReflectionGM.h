// A reflection moment: the controller of the scene "ReflectionGame". One question to think about; the
// play control speaks its passage, and a pause after it the activity ends. There is nothing to judge.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// One question, in one language.
class ScriptableReflectionQuestion : public rt::Record {
    DALAWA_TYPE(ScriptableReflectionQuestion, rt::Record)
public:
    std::string question;
    const rt::AudioClip* passageClip = nullptr;  // may be empty
    std::vector<const rt::AudioClip*> passageClipList;
};

class ReflectionGM : public rt::Component {
    DALAWA_TYPE(ReflectionGM, rt::Component)
public:
    using Slots = ContentSlots<ReflectionGM, ScriptableReflectionQuestion>;
    using Slot = Slots::Slot;
    Slot passageForCSP1, passageForCSP6, passageForCSP7, passageForCSP8, passageForCSP9, passageForCSP10;
    Slot passageForCSP12_1, passageForCSP12_2, passageForCSP15, passageForCSP19, passageForCSP20;
    Slot passageForCSP21, passageForCSP23, passageForCSP24, passageForCSP26, passageForCSP28;
    Slot passageForCSP29, passageForCSP30, passageForCSP31, passageForCSP32, passageForCSP34;
    Slot passageForCSP37, passageForCSP38, passageForCSP39, passageForCSP40, passageForCSP42;
    Slot passageForCSP43, passageForCSP44;
    Slot passageForFAP2, passageForFAP3, passageForFAP7, passageForFAP9, passageForFAP10, passageForFAP12;
    Slot passageForFAP13, passageForFAP26, passageForFAP27, passageForFAP34_1, passageForFAP34_3;
    Slot passageForFAP34_6, passageForFAP34_8;

    rt::Ref<rt::Text> questionLabel;
    const rt::AudioClip* passageClip = nullptr;

    // The pause after the passage, and the pause when the question has no passage.
    static constexpr double kPauseAfterPassage = 1.5;
    static constexpr double kPauseWithoutPassage = 3.5;

    static const Slots& slots();

    // The play control's action: the passage, its pause, then the end of the activity. A tap while
    // the passage plays or after the end changes nothing.
    void LoadPassage();

    const std::vector<const ScriptableReflectionQuestion*>& selectedPassage() const { return chosen_.list(); }
    bool playing() const { return playing_; }
    bool finished() const { return finished_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _LoadNext();

    ChosenSlot<ScriptableReflectionQuestion> chosen_;
    ActivityEnd end_;
    rt::RoutineHandle loading_;
    bool playing_ = false;
    bool finished_ = false;
};

}  // namespace dalawa
