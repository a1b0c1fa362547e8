/*
 * Supplies the three-picture activity with its slot table and its Style and registers its types;
 * layout, taps and speech come from the shared base, which reads the style at each step.
 */
#include "activities/choice/MCOneQuestionThreeImageGM.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneQuestionThreeImage)
void ScriptableMCOneQuestionThreeImage::reflect(rt::TypeBuilder<ScriptableMCOneQuestionThreeImage>&) {}

// In the order the fields are declared; lesson 3001 picks by visit count and has no slot for a third.
const MCOneQuestionThreeImageGM::Slots& MCOneQuestionThreeImageGM::slots() {
    // Fap1_3 is named by the kOtherLesson rows of both tracks, so renaming that slot means
    // changing two rows.
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, "Fap1_3"},
        {Track::FAP, 9, kAnyVisit, "Fap9_3"},
        {Track::FAP, 11, kAnyVisit, "Fap11_3"},
        {Track::FAP, 13, kAnyVisit, "Fap13_2"},
        {Track::FAP, 14, kAnyVisit, "Fap14_2"},
        {Track::FAP, 15, kAnyVisit, "Fap15_1"},
        {Track::FAP, 17, kAnyVisit, "Fap17_2"},
        {Track::FAP, 18, kAnyVisit, "Fap18_3"},
        {Track::FAP, 19, kAnyVisit, "Fap19_3"},
        {Track::FAP, 3001, 0, "Fap30a_1"},
        {Track::FAP, 3001, 1, "Fap30a_2"},
        {Track::FAP, 3004, kAnyVisit, "Fap30d_2"},
        {Track::FAP, 42, kAnyVisit, "Fap42_3"},
        {Track::CSP, 4, kAnyVisit, "CSP4_1"},
        {Track::CSP, 44, kAnyVisit, "CSP44_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, "Fap1_3", "CESP"},
    };
    return table;
}

const MCOneQuestionThreeImageGM::Style& MCOneQuestionThreeImageGM::style() const {
    // The values follow the order of Style's members: the right tint, the wrong tint,
    // whiteOnLayout, clearAfterName, countVisit. Tints therefore stay until the next layout turns
    // them white, and there is only the first wait: a name of 1.5 seconds is followed by the next
    // question after 2.5. Swapping two of the flags would still compile.
    static const Style s{{0, 1, 0.6f, 1}, {1, 0, 0, 1}, true, false, true};
    return s;
}

DALAWA_REGISTER(MCOneQuestionThreeImageGM)
void MCOneQuestionThreeImageGM::reflect(rt::TypeBuilder<MCOneQuestionThreeImageGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
