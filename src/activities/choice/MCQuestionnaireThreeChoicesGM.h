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
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track, lesson and visit.
    static const Slots& slots();
};

}  // namespace dalawa
