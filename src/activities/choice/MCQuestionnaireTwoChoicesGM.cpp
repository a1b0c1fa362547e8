/*
 * Ties track, lesson and visit number to the Slot fields of the two-answer questionnaire, and
 * registers the controller by passing the type builder to that same table. Answer handling is left
 * to the base class; a new lesson needs a Slot field and a row.
 */
#include "activities/choice/MCQuestionnaireTwoChoicesGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCQuestionnaireTwoChoices)
void ScriptableMCQuestionnaireTwoChoices::reflect(rt::TypeBuilder<ScriptableMCQuestionnaireTwoChoices>&) {}

// In the order the fields are declared where the table allows; every unlisted lesson falls back silently.
const MCQuestionnaireTwoChoicesGM::Slots& MCQuestionnaireTwoChoicesGM::slots() {
    using GM = MCQuestionnaireTwoChoicesGM;
    // FAP lesson 28 is split over visits 0 to 3 and lesson 29 over visits 0 and 1; the other rows
    // ignore the visit. Both tracks fall back to the same field, FAP7b_2, so a change to its
    // content shows in unlisted CSP lessons too.
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::FAP7b_2, "FAP7b_2"},
        {Track::FAP, 28, 0, &GM::FAP28_1, "FAP28_1"},
        {Track::FAP, 28, 1, &GM::FAP28_2, "FAP28_2"},
        {Track::FAP, 28, 2, &GM::FAP28_3, "FAP28_3"},
        {Track::FAP, 28, 3, &GM::FAP28_4, "FAP28_4"},
        {Track::FAP, 29, 0, &GM::FAP29_2, "FAP29_2"},
        {Track::FAP, 29, 1, &GM::FAP29_3, "FAP29_3"},
        {Track::FAP, 3002, kAnyVisit, &GM::FAP30b_2, "FAP30b_2"},
        {Track::FAP, 32, kAnyVisit, &GM::FAP32_4, "FAP32_4"},
        {Track::FAP, 38, kAnyVisit, &GM::FAP38_4, "FAP38_4"},
        {Track::CSP, 7, kAnyVisit, &GM::CSP7_4, "CSP7_4"},
        {Track::CSP, 22, kAnyVisit, &GM::CSP22_3, "CSP22_3"},
        {Track::CSP, 24, kAnyVisit, &GM::CSP24_6, "CSP24_6"},
        {Track::CSP, 30, kAnyVisit, &GM::CSP30_2, "CSP30_2"},
        {Track::CSP, 31, kAnyVisit, &GM::CSP31_2, "CSP31_2"},
        {Track::CSP, 39, kAnyVisit, &GM::CSP39_2, "CSP39_2"},
        {Track::CSP, 45, kAnyVisit, &GM::CSP45_2, "CSP45_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::FAP7b_2, "FAP7b_2"},
    };
    return table;
}

DALAWA_REGISTER(MCQuestionnaireTwoChoicesGM)
void MCQuestionnaireTwoChoicesGM::reflect(rt::TypeBuilder<MCQuestionnaireTwoChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
