/*
 * Fills selection-screen buttons from lesson records and from what GameManager reports as done,
 * once, when each component starts. A press on a card starts a timed routine held in hold_;
 * releasing or disabling the card stops it, so only a press held for the full time reaches the
 * spoken title.
 */
#include "core/SelectionCard.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(SelectionCard)
void SelectionCard::reflect(rt::TypeBuilder<SelectionCard>& t) {
    t.field("flowData", &SelectionCard::flowData);
    t.field("titleText", &SelectionCard::titleText);
    t.field("pictureImage", &SelectionCard::pictureImage);
    t.field("doneMark", &SelectionCard::doneMark);
}

DALAWA_REGISTER(LessonGroupProgress)
void LessonGroupProgress::reflect(rt::TypeBuilder<LessonGroupProgress>& t) {
    t.field("flows", &LessonGroupProgress::flows);
    t.field("countText", &LessonGroupProgress::countText);
}

void LessonGroupProgress::start() {
    if (!countText) return;
    const GameManager* gm = GameManager::instance.get();
    // Null entries are left out of both numbers: five flows with one null and two done give "2/4".
    // Without a GameManager the total still shows, as "0/4".
    int done = 0, all = 0;
    for (const ScriptableFlow* flow : flows) {
        if (!flow) continue;
        ++all;
        if (gm && gm->LessonDone(flow->isFAP, flow->gameFlowIndex)) ++done;
    }
    countText->setText(std::to_string(done) + "/" + std::to_string(all));
}

void SelectionCard::start() {
    if (!flowData) return;
    if (titleText && !flowData->title.empty()) titleText->setText(flowData->title);
    if (pictureImage && flowData->picture) pictureImage->sprite = flowData->picture;
    showDone();
}

void SelectionCard::showDone() {
    if (!doneMark) return;
    const GameManager* gm = GameManager::instance.get();
    doneMark->setActive(flowData && gm && gm->LessonDone(flowData->isFAP, flowData->gameFlowIndex));
}

void SelectionCard::onPointerDown(rt::PointerEvent&) { startSingleRoutine(hold_, _SpeakWhenHeld()); }

void SelectionCard::onPointerUp(rt::PointerEvent&) { hold_.stop(); }

void SelectionCard::onDisable() { hold_.stop(); }

rt::Routine SelectionCard::_SpeakWhenHeld() {
    // A release before 0.6 seconds stops the routine during this wait, with the button's click
    // untouched.
    co_await rt::wait(kHoldSeconds);
    if (!flowData || !flowData->titleVoiceOver) co_return;  // nothing to say: the press stays a tap
    // Comes after the clip check and before the AudioManager check, so a long hold on a card with
    // a title clip gives up its click even when nothing can play it.
    if (auto* button = gameObject().getComponent<rt::Button>()) button->cancelClick();
    if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(flowData->titleVoiceOver, true);
}

}  // namespace dalawa
