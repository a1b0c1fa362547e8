/*
 * Binds the shared questionnaire to the content of the two-answer scene through its own record
 * type and slot table; the course of play is inherited.
 */
#include "activities/choice/MCQuestionnaireTwoChoicesGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCQuestionnaireTwoChoices)
void ScriptableMCQuestionnaireTwoChoices::reflect(rt::TypeBuilder<ScriptableMCQuestionnaireTwoChoices>&) {}

// In the order the fields are declared where the table allows; every unlisted lesson falls back silently.
const MCQuestionnaireTwoChoicesGM::Slots& MCQuestionnaireTwoChoicesGM::slots() {
    // Visit counts start at 0. FAP lesson 28 has four rows, so visit 3 plays "FAP28_4"; lesson 29
    // has two, and from visit 2 on the scene's selectedChoices is played. Lesson numbers belong to
    // their track: CSP lesson 28 has no row and takes "FAP7b_2", the slot unlisted FAP lessons use
    // too.
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP7b_2"},
        {Track::FAP, 28, 0, "FAP28_1"},
        {Track::FAP, 28, 1, "FAP28_2"},
        {Track::FAP, 28, 2, "FAP28_3"},
        {Track::FAP, 28, 3, "FAP28_4"},
        {Track::FAP, 29, 0, "FAP29_2"},
        {Track::FAP, 29, 1, "FAP29_3"},
        {Track::FAP, 3002, kAnyVisit, "FAP30b_2"},
        {Track::FAP, 32, kAnyVisit, "FAP32_4"},
        {Track::FAP, 38, kAnyVisit, "FAP38_4"},
        {Track::CSP, 7, kAnyVisit, "CSP7_4"},
        {Track::CSP, 22, kAnyVisit, "CSP22_3"},
        {Track::CSP, 24, kAnyVisit, "CSP24_6"},
        {Track::CSP, 30, kAnyVisit, "CSP30_2"},
        {Track::CSP, 31, kAnyVisit, "CSP31_2"},
        {Track::CSP, 39, kAnyVisit, "CSP39_2"},
        {Track::CSP, 45, kAnyVisit, "CSP45_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, "FAP7b_2"},
    };
    return table;
}

DALAWA_REGISTER(MCQuestionnaireTwoChoicesGM)
void MCQuestionnaireTwoChoicesGM::reflect(rt::TypeBuilder<MCQuestionnaireTwoChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
