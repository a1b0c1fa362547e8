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
    Slots::Data slotData;  // the slots' lists and the scene's own rows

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
