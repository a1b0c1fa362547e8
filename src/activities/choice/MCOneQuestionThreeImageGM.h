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
    Slot Fap1_3, Fap9_3, Fap11_3, Fap13_2, Fap14_2, Fap15_1, Fap17_2, Fap18_3;
    Slot Fap19_3, Fap30a_1, Fap30a_2, Fap30d_2, Fap42_3, CSP4_1, CSP44_2;

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    static void beforeChoice(const ActivityContext&) {}
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& scriptableSelected() { return chosen_.list(); }

protected:
    const Style& style() const override;
};

}  // namespace dalawa
