// Two answers to a text question: the controller of the scene "MCQuestionnaireTwoChoices".
#pragma once

#include "activities/choice/MCQuestionnaireChoicesGM.h"

namespace dalawa {

class ScriptableMCQuestionnaireTwoChoices : public ScriptableMCQuestionnaireChoices {
    DALAWA_TYPE(ScriptableMCQuestionnaireTwoChoices, ScriptableMCQuestionnaireChoices)
};

class MCQuestionnaireTwoChoicesGM
    : public MCQuestionnaireChoicesOf<MCQuestionnaireTwoChoicesGM, ScriptableMCQuestionnaireTwoChoices> {
    DALAWA_TYPE(MCQuestionnaireTwoChoicesGM, rt::Component)
public:
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Which slot serves which track, lesson and visit; no lesson logs "CESP".
    static const Slots& slots();
};

}  // namespace dalawa
