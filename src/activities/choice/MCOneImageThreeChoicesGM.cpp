/*
 * Supplies the three-word activity with its table of content slots, keyed by track, lesson and
 * visit, and registers its record and controller types. Play itself runs in the shared base;
 * reflect joins the table's fields to the common ones.
 */
#include "activities/choice/MCOneImageThreeChoicesGM.h"

namespace dalawa {

// The record type declares no fields of its own, so there is nothing to add here.
DALAWA_REGISTER(ScriptableMCOneImageThreeChoices)
void ScriptableMCOneImageThreeChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageThreeChoices>&) {}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const MCOneImageThreeChoicesGM::Slots& MCOneImageThreeChoicesGM::slots() {
    // Built on the first call and shared afterwards, so reflect can use it whatever the order in
    // which source files are initialised. A lesson with several rows differs by visit: lesson 20
    // names FAP20_1, FAP20_2 and FAP20_3 for visits 0, 1 and 2. FAP7c_1 stands in two rows, one
    // for each track, so a change of that name has to be made in both.
    static const Slots table{
        {Track::FAP, 701, 0, "FAP7a_1"},
        {Track::FAP, 701, 1, "FAP7a_2"},
        {Track::FAP, 702, 0, "FAP7b_1"},
        {Track::FAP, 702, 1, "FAP7b_4"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP7c_1"},
        {Track::FAP, 9, kAnyVisit, "FAP9_2"},
        {Track::FAP, 14, kAnyVisit, "FAP14_1"},
        {Track::FAP, 16, kAnyVisit, "FAP16_3"},
        {Track::FAP, 20, 0, "FAP20_1"},
        {Track::FAP, 20, 1, "FAP20_2"},
        {Track::FAP, 20, 2, "FAP20_3"},
        {Track::FAP, 21, kAnyVisit, "FAP21_2"},
        {Track::FAP, 24, kAnyVisit, "FAP24_2"},
        {Track::FAP, 25, kAnyVisit, "FAP25_2"},
        {Track::FAP, 27, 0, "FAP27_2"},
        {Track::FAP, 27, 1, "FAP27_3"},
        {Track::FAP, 3002, kAnyVisit, "FAP30b_1"},
        {Track::FAP, 3003, kAnyVisit, "FAP30c_1"},
        {Track::FAP, 3004, kAnyVisit, "FAP30d_1"},
        {Track::FAP, 31, kAnyVisit, "FAP31_2"},
        {Track::CSP, 21, kAnyVisit, "CSP21_3"},
        {Track::CSP, 23, kAnyVisit, "CSP23_2"},
        {Track::CSP, 29, kAnyVisit, "CSP29_2"},
        {Track::CSP, 34, kAnyVisit, "CSP34_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, "FAP7c_1", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(MCOneImageThreeChoicesGM)
void MCOneImageThreeChoicesGM::reflect(rt::TypeBuilder<MCOneImageThreeChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
