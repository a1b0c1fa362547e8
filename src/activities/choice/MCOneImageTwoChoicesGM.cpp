/*
 * Maps the lessons of the FAP and CSP tracks to the content slots that hold two-answer picture
 * questions, and hands that same table to the type builder, so the choice of a slot and the
 * reflected slots share one list.
 */
#include "activities/choice/MCOneImageTwoChoicesGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageTwoChoices)
void ScriptableMCOneImageTwoChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageTwoChoices>&) {}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const MCOneImageTwoChoicesGM::Slots& MCOneImageTwoChoicesGM::slots() {
    using GM = MCOneImageTwoChoicesGM;
    // Two rows may name the same slot: FAP5_3 serves FAP lesson 5 and also the kOtherLesson row.
    // The table is built on the first call and kept, so the returned reference stays valid.
    static const Slots table{
        {Track::FAP, 5, 0, &GM::FAP5_2, "FAP5_2"},
        {Track::FAP, 5, kAnyVisit, &GM::FAP5_3, "FAP5_3"},
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::FAP5_3, "FAP5_3"},
        {Track::FAP, 612, kAnyVisit, &GM::FAP612, "FAP612"},
        {Track::FAP, 615, kAnyVisit, &GM::FAP615, "FAP615"},
        {Track::FAP, 8, kAnyVisit, &GM::FAP8_2, "FAP8_2"},
        {Track::FAP, 11, kAnyVisit, &GM::FAP11_1, "FAP11_1"},
        {Track::FAP, 15, kAnyVisit, &GM::FAP15_2, "FAP15_2"},
        {Track::CSP, 3, kAnyVisit, &GM::CSP3_1, "CSP3_1"},
        {Track::CSP, 8, kAnyVisit, &GM::CSP8_2, "CSP8_2"},
        {Track::CSP, 9, kAnyVisit, &GM::CSP9_4, "CSP9_4"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::CSP9_4, "CSP9_4", "CESP"},
        {Track::CSP, 15, kAnyVisit, &GM::CSP15_2, "CSP15_2"},
        {Track::CSP, 32, kAnyVisit, &GM::CSP32_3, "CSP32_3"},
        {Track::CSP, 36, kAnyVisit, &GM::CSP36_4, "CSP36_4"},
    };
    return table;
}

DALAWA_REGISTER(MCOneImageTwoChoicesGM)
void MCOneImageTwoChoicesGM::reflect(rt::TypeBuilder<MCOneImageTwoChoicesGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
