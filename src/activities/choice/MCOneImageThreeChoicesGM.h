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
    Slot FAP7a_1, FAP7a_2, FAP7b_1, FAP7b_4, FAP7c_1, FAP9_2;
    Slot FAP14_1, FAP16_3, FAP20_1, FAP20_2, FAP20_3, FAP21_2;
    Slot FAP24_2, FAP25_2, FAP27_2, FAP27_3, FAP30b_1, FAP30c_1;
    Slot FAP30d_1, FAP31_2, CSP21_3, CSP23_2, CSP29_2, CSP34_3;

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot& selectedPool() { return chosen_.list(); }
};

}  // namespace dalawa
