/*
 * Supplies the two-word activity with its table of content slots and registers its record and
 * controller types, leaving play to the shared base.
 */
#include "activities/choice/MCOneImageTwoChoicesGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageTwoChoices)
void ScriptableMCOneImageTwoChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageTwoChoices>&) {}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const MCOneImageTwoChoicesGM::Slots& MCOneImageTwoChoicesGM::slots() {
    // One slot may serve several rows. FAP5_3 is named for lesson 5 and again for kOtherLesson,
    // and CSP9_4 likewise for lesson 9 and kOtherLesson, so renaming either slot means changing
    // both of its rows. Within lesson 5, visit 0 has its own slot, FAP5_2.
    static const Slots table{
        {Track::FAP, 5, 0, "FAP5_2"},
        {Track::FAP, 5, kAnyVisit, "FAP5_3"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP5_3"},
        {Track::FAP, 612, kAnyVisit, "FAP612"},
        {Track::FAP, 615, kAnyVisit, "FAP615"},
        {Track::FAP, 8, kAnyVisit, "FAP8_2"},
        {Track::FAP, 11, kAnyVisit, "FAP11_1"},
        {Track::FAP, 15, kAnyVisit, "FAP15_2"},
        {Track::CSP, 3, kAnyVisit, "CSP3_1"},
        {Track::CSP, 8, kAnyVisit, "CSP8_2"},
        {Track::CSP, 9, kAnyVisit, "CSP9_4"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP9_4", "CESP"},
        {Track::CSP, 15, kAnyVisit, "CSP15_2"},
        {Track::CSP, 32, kAnyVisit, "CSP32_3"},
        {Track::CSP, 36, kAnyVisit, "CSP36_4"},
    };
    return table;
}

DALAWA_REGISTER(MCOneImageTwoChoicesGM)
void MCOneImageTwoChoicesGM::reflect(rt::TypeBuilder<MCOneImageTwoChoicesGM>& t) {
    // The slot fields are taken from the table, so they are not listed again here.
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
