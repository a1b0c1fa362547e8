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
    Slot FAP7b_2, FAP28_1, FAP28_2, FAP28_3, FAP28_4, FAP29_2, FAP29_3, FAP30b_2, FAP32_4;
    Slot FAP38_4, CSP7_4, CSP22_3, CSP24_6, CSP30_2, CSP31_2, CSP39_2, CSP45_2;

    // Which slot serves which track, lesson and visit; no lesson logs "CESP".
    static const Slots& slots();
};

}  // namespace dalawa
