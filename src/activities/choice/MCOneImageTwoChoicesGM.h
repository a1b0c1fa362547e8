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
    Slot FAP5_2, FAP5_3, FAP612, FAP615, FAP8_2, FAP11_1;
    Slot FAP15_2, CSP3_1, CSP8_2, CSP9_4, CSP15_2, CSP32_3;
    Slot CSP36_4;

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& scriptableSelected() { return chosen_.list(); }
};

}  // namespace dalawa
