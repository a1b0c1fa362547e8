/*
 * Supplies the slot table and the bindings for the three-answer variant of the choice activity.
 * The table drives the choice of content, the validation and the binding of the slot fields, so
 * all three follow from one list; the question flow itself is in MCOneImageChoicesBase.
 */
#include "activities/choice/MCOneImageThreeChoicesGM.h"

namespace dalawa {

// Binds nothing of its own: the question, answer and other fields are bound in
// ScriptableMCOneImageChoices::reflect.
DALAWA_REGISTER(ScriptableMCOneImageThreeChoices)
void ScriptableMCOneImageThreeChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageThreeChoices>&) {}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const MCOneImageThreeChoicesGM::Slots& MCOneImageThreeChoicesGM::slots() {
    using GM = MCOneImageThreeChoicesGM;
    // A row holds track, lesson, visit, field and name. On the FAP track, lesson 701 uses FAP7a_1
    // at visit 0 and FAP7a_2 at visit 1. FAP7c_1 serves the kOtherLesson row of both tracks, so
    // editing it affects both.
    static const Slots table{
        {Track::FAP, 701, 0, &GM::FAP7a_1, "FAP7a_1"},
        {Track::FAP, 701, 1, &GM::FAP7a_2, "FAP7a_2"},
        {Track::FAP, 702, 0, &GM::FAP7b_1, "FAP7b_1"},
        {Track::FAP, 702, 1, &GM::FAP7b_4, "FAP7b_4"},
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::FAP7c_1, "FAP7c_1"},
        {Track::FAP, 9, kAnyVisit, &GM::FAP9_2, "FAP9_2"},
        {Track::FAP, 14, kAnyVisit, &GM::FAP14_1, "FAP14_1"},
        {Track::FAP, 16, kAnyVisit, &GM::FAP16_3, "FAP16_3"},
        {Track::FAP, 20, 0, &GM::FAP20_1, "FAP20_1"},
        {Track::FAP, 20, 1, &GM::FAP20_2, "FAP20_2"},
        {Track::FAP, 20, 2, &GM::FAP20_3, "FAP20_3"},
        {Track::FAP, 21, kAnyVisit, &GM::FAP21_2, "FAP21_2"},
        {Track::FAP, 24, kAnyVisit, &GM::FAP24_2, "FAP24_2"},
        {Track::FAP, 25, kAnyVisit, &GM::FAP25_2, "FAP25_2"},
        {Track::FAP, 27, 0, &GM::FAP27_2, "FAP27_2"},
        {Track::FAP, 27, 1, &GM::FAP27_3, "FAP27_3"},
        {Track::FAP, 3002, kAnyVisit, &GM::FAP30b_1, "FAP30b_1"},
        {Track::FAP, 3003, kAnyVisit, &GM::FAP30c_1, "FAP30c_1"},
        {Track::FAP, 3004, kAnyVisit, &GM::FAP30d_1, "FAP30d_1"},
        {Track::FAP, 31, kAnyVisit, &GM::FAP31_2, "FAP31_2"},
        {Track::CSP, 21, kAnyVisit, &GM::CSP21_3, "CSP21_3"},
        {Track::CSP, 23, kAnyVisit, &GM::CSP23_2, "CSP23_2"},
        {Track::CSP, 29, kAnyVisit, &GM::CSP29_2, "CSP29_2"},
        {Track::CSP, 34, kAnyVisit, &GM::CSP34_3, "CSP34_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::FAP7c_1, "FAP7c_1", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(MCOneImageThreeChoicesGM)
void MCOneImageThreeChoicesGM::reflect(rt::TypeBuilder<MCOneImageThreeChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
