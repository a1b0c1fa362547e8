// One question, three pictures: the controller of the scene "MCOneQuestionThreeImages".
#pragma once

#include "activities/choice/MCOneQuestionImagesGM.h"

namespace dalawa {

// One question of "MCOneQuestionThreeImages": the question and the pictures offered.
class ScriptableMCOneQuestionThreeImage : public ScriptableMCOneQuestionImages {
    DALAWA_TYPE(ScriptableMCOneQuestionThreeImage, ScriptableMCOneQuestionImages)
};

class MCOneQuestionThreeImageGM
    : public MCOneQuestionImagesOf<MCOneQuestionThreeImageGM, ScriptableMCOneQuestionThreeImage> {
    DALAWA_TYPE(MCOneQuestionThreeImageGM, rt::Component)
public:
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& scriptableSelected() { return chosen_.list(); }

protected:
    const Style& style() const override;
};

}  // namespace dalawa
