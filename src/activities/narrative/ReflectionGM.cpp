/*
 * Shows one question chosen by track, lesson and visit, speaks its passage on request and then
 * completes the activity. slots() holds the table that maps a lesson to a content list; start()
 * stores the choice in chosen_ and takes the text and clip from the first entry of that list.
 * LoadPassage() starts _LoadNext(), which plays the clip, waits and reports the end under the
 * chosen slot's name. playing_ and finished_ guard that path, so start() must have made its choice
 * before LoadPassage() is called.
 */
#include "activities/narrative/ReflectionGM.h"

#include "core/AudioManager.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableReflectionQuestion)
void ScriptableReflectionQuestion::reflect(rt::TypeBuilder<ScriptableReflectionQuestion>& t) {
    t.field("question", &ScriptableReflectionQuestion::question);
    t.field("passageClip", &ScriptableReflectionQuestion::passageClip);
    t.field("passageClipList", &ScriptableReflectionQuestion::passageClipList);
}

// In the order the fields are declared; the visit count picks among a lesson's rows.
const ReflectionGM::Slots& ReflectionGM::slots() {
    // Each row gives track, lesson, visit and field name. The visit is counted from 0 and is not
    // the number at the end of the name: FAP lesson 34 takes passageForFAP34_1 at visit 0,
    // passageForFAP34_3 at visit 1 and passageForFAP34_8 at visit 3. The kOtherLesson rows reuse a
    // field that also serves a lesson of its own. The table is static, built on the first call and
    // shared by all instances, so the reference returned stays valid.
    static const Slots table{
        {Track::CSP, 1, kAnyVisit, "passageForCSP1"},
        {Track::CSP, 6, kAnyVisit, "passageForCSP6"},
        {Track::CSP, 7, kAnyVisit, "passageForCSP7"},
        {Track::CSP, 8, kAnyVisit, "passageForCSP8"},
        {Track::CSP, 9, kAnyVisit, "passageForCSP9"},
        {Track::CSP, 10, kAnyVisit, "passageForCSP10"},
        {Track::CSP, 12, 0, "passageForCSP12_1"},
        {Track::CSP, 12, 1, "passageForCSP12_2"},
        {Track::CSP, 15, kAnyVisit, "passageForCSP15"},
        {Track::CSP, 19, kAnyVisit, "passageForCSP19"},
        {Track::CSP, 20, kAnyVisit, "passageForCSP20"},
        {Track::CSP, 21, kAnyVisit, "passageForCSP21"},
        {Track::CSP, 23, kAnyVisit, "passageForCSP23"},
        {Track::CSP, 24, kAnyVisit, "passageForCSP24"},
        {Track::CSP, 26, kAnyVisit, "passageForCSP26"},
        {Track::CSP, 28, kAnyVisit, "passageForCSP28"},
        {Track::CSP, 29, kAnyVisit, "passageForCSP29"},
        {Track::CSP, 30, kAnyVisit, "passageForCSP30"},
        {Track::CSP, 31, kAnyVisit, "passageForCSP31"},
        {Track::CSP, 32, kAnyVisit, "passageForCSP32"},
        {Track::CSP, 34, kAnyVisit, "passageForCSP34"},
        {Track::CSP, 37, kAnyVisit, "passageForCSP37"},
        {Track::CSP, 38, kAnyVisit, "passageForCSP38"},
        {Track::CSP, 39, kAnyVisit, "passageForCSP39"},
        {Track::CSP, 40, kAnyVisit, "passageForCSP40"},
        {Track::CSP, 42, kAnyVisit, "passageForCSP42"},
        {Track::CSP, 43, kAnyVisit, "passageForCSP43"},
        {Track::CSP, 44, kAnyVisit, "passageForCSP44"},
        {Track::CSP, kOtherLesson, kAnyVisit, "passageForCSP6"},
        {Track::FAP, 2, kAnyVisit, "passageForFAP2"},
        {Track::FAP, 3, kAnyVisit, "passageForFAP3"},
        {Track::FAP, 701, kAnyVisit, "passageForFAP7"},
        {Track::FAP, 9, kAnyVisit, "passageForFAP9"},
        {Track::FAP, 10, kAnyVisit, "passageForFAP10"},
        {Track::FAP, 12, kAnyVisit, "passageForFAP12"},
        {Track::FAP, 13, kAnyVisit, "passageForFAP13"},
        {Track::FAP, 26, kAnyVisit, "passageForFAP26"},
        {Track::FAP, 27, kAnyVisit, "passageForFAP27"},
        {Track::FAP, 34, 0, "passageForFAP34_1"},
        {Track::FAP, 34, 1, "passageForFAP34_3"},
        {Track::FAP, 34, 2, "passageForFAP34_6"},
        {Track::FAP, 34, 3, "passageForFAP34_8"},
        {Track::FAP, kOtherLesson, kAnyVisit, "passageForFAP2"},
    };
    return table;
}

DALAWA_REGISTER(ReflectionGM)
void ReflectionGM::reflect(rt::TypeBuilder<ReflectionGM>& t) {
    // The passage fields come from the slot table and have no lines of their own here, so a new
    // lesson is added as a row in slots().
    slots().reflect(t);
    t.field("questionLabel", &ReflectionGM::questionLabel);
    t.op("LoadPassage", &ReflectionGM::LoadPassage);
}

void ReflectionGM::start() {
    end_.hideNext(*this);
    // The same context serves the check, the choice and the error text, so all three speak of one
    // lesson and visit.
    const ActivityContext at = ActivityContext::current();
    // A lesson without a slot of its own is a content error here, not an expected fallback.
    if (!slots().namesLesson(*this, at)) rt::log::error(at.fap() ? "FAP missing ReflectionGM" : "CSP missing ReflectionGM");
    // Runs even after the error above, so a lesson without its own row can still get a question
    // from its track's kOtherLesson row.
    chosen_ = slots().choose(*this, at);
    // Covers an empty list and a null first entry alike; later entries of the list are not shown.
    const ScriptableReflectionQuestion* first = selectedPassage().empty() ? nullptr : selectedPassage().front();
    if (!first) {
        if (questionLabel) questionLabel->setText("");
        // Set before the scene gives up, so a tap on the play control returns at once in
        // LoadPassage().
        finished_ = true;
        end_.cannotPlay(chosen_.name(), "content slot " + chosen_.name() + " has no question for lesson " +
                                            std::to_string(at.lesson) + ", visit " + std::to_string(at.visit));
        return;
    }
    if (questionLabel) questionLabel->setText(first->question);
    // A record without a clip leaves passageClip as the scene set it, and that clip is then the
    // one spoken.
    if (first->passageClip) passageClip = first->passageClip;
}

void ReflectionGM::LoadPassage() {
    if (playing_ || finished_) return;
    // Raised before the routine starts, so a second tap cannot start the passage again during the
    // pause.
    playing_ = true;
    startSingleRoutine(loading_, _LoadNext());
}

rt::Routine ReflectionGM::_LoadNext() {
    // A clip of 4.0 s gives a wait of 5.5 s. Without a clip the fixed 3.5 s leaves time to read
    // the question. The wait follows the clip's length and does not depend on an AudioManager
    // being there.
    if (passageClip) {
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(passageClip, true);
        co_await rt::wait(passageClip->length + kPauseAfterPassage);
    } else {
        co_await rt::wait(kPauseWithoutPassage);
    }
    // Both flags change before the completion, so code that runs during it sees the activity as
    // finished and no longer playing.
    playing_ = false;
    finished_ = true;
    end_.complete(chosen_.name(), 0);  // nothing to answer wrongly
}

void ReflectionGM::validateContent(std::vector<std::string>& problems) const {
    if (!questionLabel) problems.push_back("questionLabel names no text label");
    // The table walks the slots and hands over each record with its location. Only the text is
    // checked: a missing passageClip is allowed, as _LoadNext() has a pause for that case.
    slots().validate(*this, problems, [](const ScriptableReflectionQuestion& r, const std::string& where,
                                         std::vector<std::string>& out) {
        if (r.question.empty()) out.push_back(where + ": question " + quotedRecordId(&r) + " has no text");
    });
}

}  // namespace dalawa
