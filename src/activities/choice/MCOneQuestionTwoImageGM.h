// One question, two pictures: the controller of the scene "MCOneQuestionTwoImage".
#pragma once

#include "activities/choice/MCOneQuestionImagesGM.h"

namespace dalawa {

// One question of "MCOneQuestionTwoImage": the question and the pictures offered.
class ScriptableMCOneQuestionTwoImage : public ScriptableMCOneQuestionImages {
    DALAWA_TYPE(ScriptableMCOneQuestionTwoImage, ScriptableMCOneQuestionImages)
};

class MCOneQuestionTwoImageGM : public MCOneQuestionImagesOf<MCOneQuestionTwoImageGM, ScriptableMCOneQuestionTwoImage> {
    DALAWA_TYPE(MCOneQuestionTwoImageGM, rt::Component)
public:
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track and lesson; no visit count is read.
    static const Slots& slots();
    // Every visit on the CSP track logs "DAP" before the slot is chosen.
    static void beforeChoice(const ActivityContext& at);
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& selectedPool() { return chosen_.list(); }

protected:
    const Style& style() const override;
};

}  // namespace dalawa
