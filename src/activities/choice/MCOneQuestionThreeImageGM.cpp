/*
 * Supplies what sets the three-picture quiz apart from the shared behaviour: its lesson table and
 * its style. AssetSetup() in the base template reads the table to choose a slot, and the base
 * methods ask style() for tints, pauses and visit counting.
 */
#include "activities/choice/MCOneQuestionThreeImageGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneQuestionThreeImage)
void ScriptableMCOneQuestionThreeImage::reflect(rt::TypeBuilder<ScriptableMCOneQuestionThreeImage>&) {}

// In the order the fields are declared; lesson 3001 picks by visit count and has no slot for a third.
const MCOneQuestionThreeImageGM::Slots& MCOneQuestionThreeImageGM::slots() {
    using GM = MCOneQuestionThreeImageGM;
    // Fap1_3 is the kOtherLesson slot of both tracks, so changing its records affects FAP and CSP
    // lessons alike.
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::Fap1_3, "Fap1_3"},
        {Track::FAP, 9, kAnyVisit, &GM::Fap9_3, "Fap9_3"},
        {Track::FAP, 11, kAnyVisit, &GM::Fap11_3, "Fap11_3"},
        {Track::FAP, 13, kAnyVisit, &GM::Fap13_2, "Fap13_2"},
        {Track::FAP, 14, kAnyVisit, &GM::Fap14_2, "Fap14_2"},
        {Track::FAP, 15, kAnyVisit, &GM::Fap15_1, "Fap15_1"},
        {Track::FAP, 17, kAnyVisit, &GM::Fap17_2, "Fap17_2"},
        {Track::FAP, 18, kAnyVisit, &GM::Fap18_3, "Fap18_3"},
        {Track::FAP, 19, kAnyVisit, &GM::Fap19_3, "Fap19_3"},
        {Track::FAP, 3001, 0, &GM::Fap30a_1, "Fap30a_1"},
        {Track::FAP, 3001, 1, &GM::Fap30a_2, "Fap30a_2"},
        {Track::FAP, 3004, kAnyVisit, &GM::Fap30d_2, "Fap30d_2"},
        {Track::FAP, 42, kAnyVisit, &GM::Fap42_3, "Fap42_3"},
        {Track::CSP, 4, kAnyVisit, &GM::CSP4_1, "CSP4_1"},
        {Track::CSP, 44, kAnyVisit, &GM::CSP44_2, "CSP44_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::Fap1_3, "Fap1_3", "CESP"},
    };
    return table;
}

const MCOneQuestionThreeImageGM::Style& MCOneQuestionThreeImageGM::style() const {
    // Green for right, red for wrong. Tints are cleared when a question is laid out, there is no
    // second pause, and completing counts the visit, on which the two rows of lesson 3001 depend.
    static const Style s{{0, 1, 0.6f, 1}, {1, 0, 0, 1}, true, false, true};
    return s;
}

DALAWA_REGISTER(MCOneQuestionThreeImageGM)
void MCOneQuestionThreeImageGM::reflect(rt::TypeBuilder<MCOneQuestionThreeImageGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
