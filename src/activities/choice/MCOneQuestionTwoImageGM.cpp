/*
 * Supplies the parts of the two-picture question that the shared controller asks for: the table
 * that picks a content slot by track and lesson, the hook run before that choice, and the style
 * values. The record type adds no field of its own, so its reflect body is empty.
 */
#include "activities/choice/MCOneQuestionTwoImageGM.h"

#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneQuestionTwoImage)
void ScriptableMCOneQuestionTwoImage::reflect(rt::TypeBuilder<ScriptableMCOneQuestionTwoImage>&) {}

const MCOneQuestionTwoImageGM::Slots& MCOneQuestionTwoImageGM::slots() {
    // CSP lesson 21 has its own row and plays "Csp21_2"; CSP lesson 20 has none and takes the
    // kOtherLesson row, which shares "Fap4_2" with the FAP track.
    static const Slots table{
        {Track::FAP, kOtherLesson, kAnyVisit, "Fap4_2"},
        {Track::CSP, 18, kAnyVisit, "Csp18_2"},
        {Track::CSP, 21, kAnyVisit, "Csp21_2"},
        {Track::CSP, 36, kAnyVisit, "Csp36_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, "Fap4_2", "CESP"},
    };
    return table;
}

void MCOneQuestionTwoImageGM::beforeChoice(const ActivityContext& at) {
    if (!at.fap()) rt::log::info("DAP");
}

const MCOneQuestionTwoImageGM::Style& MCOneQuestionTwoImageGM::style() const {
    static const Style s{{0.3f, 1, 0, 0.5f}, {0.8f, 0.27f, 0.3f, 1}, false, true, false};
    return s;
}

DALAWA_REGISTER(MCOneQuestionTwoImageGM)
void MCOneQuestionTwoImageGM::reflect(rt::TypeBuilder<MCOneQuestionTwoImageGM>& t) {
    slots().reflect(t);
    reflectCommon(t);
}

}  // namespace dalawa
