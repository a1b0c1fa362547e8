/*
 * Binds the shared questionnaire to the content of the three-answer scene: a record type and the
 * table that turns track, lesson and visit count into a slot. Laying out, checking and ending are
 * inherited. The table is built on the first call of slots() and the same one is returned from
 * then on.
 */
#include "activities/choice/MCQuestionnaireThreeChoicesGM.h"

namespace dalawa {

// The record adds no field, so there is nothing to list here; the fields are listed by
// ScriptableMCQuestionnaireChoices.
DALAWA_REGISTER(ScriptableMCQuestionnaireThreeChoices)
void ScriptableMCQuestionnaireThreeChoices::reflect(rt::TypeBuilder<ScriptableMCQuestionnaireThreeChoices>&) {}

// Lessons picked by visit count have no slot for a third visit: the scene data's selectedChoices serves it.
const MCQuestionnaireThreeChoicesGM::Slots& MCQuestionnaireThreeChoicesGM::slots() {
    // A lesson has either one kAnyVisit row or rows for visits 0 and 1, not both. FAP lesson 17
    // plays "FAP17_3" on visit 0 and "FAP17_5" on visit 1; on visit 2 it does not drop to the
    // kOtherLesson slot "FAP4_4". CSP lesson 10 and the unlisted CSP lessons share "CSP10_1", but
    // only the row for the unlisted ones carries "CESP".
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP4_4"},
        {Track::FAP, 11, kAnyVisit, "FAP11_3"},
        {Track::FAP, 14, kAnyVisit, "FAP14_3"},
        {Track::FAP, 15, kAnyVisit, "FAP15_3"},
        {Track::FAP, 23, kAnyVisit, "FAP23_3"},
        {Track::FAP, 26, kAnyVisit, "FAP26_2"},
        {Track::FAP, 31, kAnyVisit, "FAP31_3"},
        {Track::FAP, 32, kAnyVisit, "FAP32_2"},
        {Track::FAP, 33, kAnyVisit, "FAP33_2"},
        {Track::FAP, 35, kAnyVisit, "FAP35_3"},
        {Track::FAP, 42, kAnyVisit, "FAP42_1"},
        {Track::FAP, 44, kAnyVisit, "FAP44_2"},
        {Track::FAP, 3002, kAnyVisit, "FAP30b_3"},
        {Track::FAP, 3003, kAnyVisit, "FAP30c_3"},
        {Track::FAP, 17, 0, "FAP17_3"},
        {Track::FAP, 17, 1, "FAP17_5"},
        {Track::FAP, 19, 0, "FAP19_2"},
        {Track::FAP, 19, 1, "FAP19_4"},
        {Track::FAP, 34, 0, "FAP34_5"},
        {Track::FAP, 34, 1, "FAP34_10"},
        {Track::FAP, 36, 0, "FAP36_3"},
        {Track::FAP, 36, 1, "FAP36_4"},
        {Track::FAP, 38, 0, "FAP38_2"},
        {Track::FAP, 38, 1, "FAP38_5"},
        {Track::FAP, 43, 0, "FAP43_2"},
        {Track::FAP, 43, 1, "FAP43_4"},
        {Track::FAP, 3005, 0, "FAP30e_1"},
        {Track::FAP, 3005, 1, "FAP30e_2"},
        {Track::CSP, 2, kAnyVisit, "CSP2_4"},
        {Track::CSP, 3, kAnyVisit, "CSP3_4"},
        {Track::CSP, 4, kAnyVisit, "CSP4_3"},
        {Track::CSP, 5, kAnyVisit, "CSP5_3"},
        {Track::CSP, 7, kAnyVisit, "CSP7_4"},
        {Track::CSP, 10, kAnyVisit, "CSP10_1"},
        {Track::CSP, 14, kAnyVisit, "CSP14_4"},
        {Track::CSP, 24, kAnyVisit, "CSP24_2"},
        {Track::CSP, 45, kAnyVisit, "CSP45_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP10_1", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(MCQuestionnaireThreeChoicesGM)
void MCQuestionnaireThreeChoicesGM::reflect(rt::TypeBuilder<MCQuestionnaireThreeChoicesGM>& t) {
    slots().reflect(t);
    // Adds what both questionnaires have in common, including selectedChoices, the list played
    // when the table chooses no slot.
    reflectCommon(t);
}

}  // namespace dalawa
