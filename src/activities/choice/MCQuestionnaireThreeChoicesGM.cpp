/*
 * Ties track, lesson and visit number to the Slot fields of the three-answer questionnaire through
 * one static table. The same table serves registration: reflect hands it the type builder before
 * calling reflectCommon. The class adds no other behaviour to its base, so new content takes a
 * Slot field in the header and a row in slots().
 */
#include "activities/choice/MCQuestionnaireThreeChoicesGM.h"

namespace dalawa {

// The record adds no field to ScriptableMCQuestionnaireChoices, so its reflect has nothing to
// register.
DALAWA_REGISTER(ScriptableMCQuestionnaireThreeChoices)
void ScriptableMCQuestionnaireThreeChoices::reflect(rt::TypeBuilder<ScriptableMCQuestionnaireThreeChoices>&) {}

// Lessons picked by visit count have no slot for a third visit: the scene data's selectedChoices serves it.
const MCQuestionnaireThreeChoicesGM::Slots& MCQuestionnaireThreeChoicesGM::slots() {
    using GM = MCQuestionnaireThreeChoicesGM;
    // Built once, on the first call, and shared by all controllers: a row holds a pointer to
    // member, not the address of one object's field. The compiler does not compare that pointer
    // with the quoted name, so change both together. For FAP, lesson 17 has FAP17_3 at visit 0 and
    // FAP17_5 at visit 1, while lesson 11 has FAP11_3 whatever the visit. CSP10_1 stands in two
    // rows, for lesson 10 and for the CSP fallback, and just the fallback row carries "CESP".
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::FAP4_4, "FAP4_4"},
        {Track::FAP, 11, kAnyVisit, &GM::FAP11_3, "FAP11_3"},
        {Track::FAP, 14, kAnyVisit, &GM::FAP14_3, "FAP14_3"},
        {Track::FAP, 15, kAnyVisit, &GM::FAP15_3, "FAP15_3"},
        {Track::FAP, 23, kAnyVisit, &GM::FAP23_3, "FAP23_3"},
        {Track::FAP, 26, kAnyVisit, &GM::FAP26_2, "FAP26_2"},
        {Track::FAP, 31, kAnyVisit, &GM::FAP31_3, "FAP31_3"},
        {Track::FAP, 32, kAnyVisit, &GM::FAP32_2, "FAP32_2"},
        {Track::FAP, 33, kAnyVisit, &GM::FAP33_2, "FAP33_2"},
        {Track::FAP, 35, kAnyVisit, &GM::FAP35_3, "FAP35_3"},
        {Track::FAP, 42, kAnyVisit, &GM::FAP42_1, "FAP42_1"},
        {Track::FAP, 44, kAnyVisit, &GM::FAP44_2, "FAP44_2"},
        {Track::FAP, 3002, kAnyVisit, &GM::FAP30b_3, "FAP30b_3"},
        {Track::FAP, 3003, kAnyVisit, &GM::FAP30c_3, "FAP30c_3"},
        {Track::FAP, 17, 0, &GM::FAP17_3, "FAP17_3"},
        {Track::FAP, 17, 1, &GM::FAP17_5, "FAP17_5"},
        {Track::FAP, 19, 0, &GM::FAP19_2, "FAP19_2"},
        {Track::FAP, 19, 1, &GM::FAP19_4, "FAP19_4"},
        {Track::FAP, 34, 0, &GM::FAP34_5, "FAP34_5"},
        {Track::FAP, 34, 1, &GM::FAP34_10, "FAP34_10"},
        {Track::FAP, 36, 0, &GM::FAP36_3, "FAP36_3"},
        {Track::FAP, 36, 1, &GM::FAP36_4, "FAP36_4"},
        {Track::FAP, 38, 0, &GM::FAP38_2, "FAP38_2"},
        {Track::FAP, 38, 1, &GM::FAP38_5, "FAP38_5"},
        {Track::FAP, 43, 0, &GM::FAP43_2, "FAP43_2"},
        {Track::FAP, 43, 1, &GM::FAP43_4, "FAP43_4"},
        {Track::FAP, 3005, 0, &GM::FAP30e_1, "FAP30e_1"},
        {Track::FAP, 3005, 1, &GM::FAP30e_2, "FAP30e_2"},
        {Track::CSP, 2, kAnyVisit, &GM::CSP2_4, "CSP2_4"},
        {Track::CSP, 3, kAnyVisit, &GM::CSP3_4, "CSP3_4"},
        {Track::CSP, 4, kAnyVisit, &GM::CSP4_3, "CSP4_3"},
        {Track::CSP, 5, kAnyVisit, &GM::CSP5_3, "CSP5_3"},
        {Track::CSP, 7, kAnyVisit, &GM::CSP7_4, "CSP7_4"},
        {Track::CSP, 10, kAnyVisit, &GM::CSP10_1, "CSP10_1"},
        {Track::CSP, 14, kAnyVisit, &GM::CSP14_4, "CSP14_4"},
        {Track::CSP, 24, kAnyVisit, &GM::CSP24_2, "CSP24_2"},
        {Track::CSP, 45, kAnyVisit, &GM::CSP45_3, "CSP45_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::CSP10_1, "CSP10_1", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(MCQuestionnaireThreeChoicesGM)
void MCQuestionnaireThreeChoicesGM::reflect(rt::TypeBuilder<MCQuestionnaireThreeChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
