// Two answer words for one picture: the controller of the scene "MCOneImageTwoChoices".
#pragma once

#include <vector>

#include "activities/choice/MCOneImageChoicesGM.h"

namespace dalawa {

// One question of "MCOneImageTwoChoices": the picture, the question and the answer words.
class ScriptableMCOneImageTwoChoices : public ScriptableMCOneImageChoices {
    DALAWA_TYPE(ScriptableMCOneImageTwoChoices, ScriptableMCOneImageChoices)
};

class MCOneImageTwoChoicesGM : public MCOneImageChoicesOf<MCOneImageTwoChoicesGM, ScriptableMCOneImageTwoChoices> {
    DALAWA_TYPE(MCOneImageTwoChoicesGM, rt::Component)
public:
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& scriptableSelected() { return chosen_.list(); }
};

}  // namespace dalawa
