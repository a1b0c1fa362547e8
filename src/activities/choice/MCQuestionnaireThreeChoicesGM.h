// Three answers to a text question: the controller of the scene "MCQuestionnaireThreeChoices".
#pragma once

#include "activities/choice/MCQuestionnaireChoicesGM.h"

namespace dalawa {

class ScriptableMCQuestionnaireThreeChoices : public ScriptableMCQuestionnaireChoices {
    DALAWA_TYPE(ScriptableMCQuestionnaireThreeChoices, ScriptableMCQuestionnaireChoices)
};

class MCQuestionnaireThreeChoicesGM
    : public MCQuestionnaireChoicesOf<MCQuestionnaireThreeChoicesGM, ScriptableMCQuestionnaireThreeChoices> {
    DALAWA_TYPE(MCQuestionnaireThreeChoicesGM, rt::Component)
public:
    Slot FAP4_4, FAP11_3, FAP14_3, FAP15_3, FAP17_3, FAP17_5, FAP19_2, FAP19_4, FAP23_3, FAP26_2;
    Slot FAP30b_3, FAP30c_3, FAP30e_1, FAP30e_2, FAP31_3, FAP32_2, FAP33_2, FAP34_5, FAP34_10, FAP35_3;
    Slot FAP36_3, FAP36_4, FAP38_2, FAP38_5, FAP42_1, FAP43_2, FAP43_4, FAP44_2, CSP2_4, CSP3_4;
    Slot CSP4_3, CSP5_3, CSP7_4, CSP10_1, CSP14_4, CSP24_2, CSP45_3;

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
};

}  // namespace dalawa
