// Three answer words for one picture: the controller of the scene "MCOneImageThreeChoices".
#pragma once

#include <vector>

#include "activities/choice/MCOneImageChoicesGM.h"

namespace dalawa {

// One question of "MCOneImageThreeChoices": the picture, the question and the answer words.
class ScriptableMCOneImageThreeChoices : public ScriptableMCOneImageChoices {
    DALAWA_TYPE(ScriptableMCOneImageThreeChoices, ScriptableMCOneImageChoices)
};

class MCOneImageThreeChoicesGM
    : public MCOneImageChoicesOf<MCOneImageThreeChoicesGM, ScriptableMCOneImageThreeChoices> {
    DALAWA_TYPE(MCOneImageThreeChoicesGM, rt::Component)
public:
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& selectedPool() { return chosen_.list(); }
};

}  // namespace dalawa
