#include "core/SelectionCard.h"

#include "core/AudioManager.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(SelectionCard)
void SelectionCard::reflect(rt::TypeBuilder<SelectionCard>& t) {
    t.field("flowData", &SelectionCard::flowData);
    t.field("titleText", &SelectionCard::titleText);
    t.field("pictureImage", &SelectionCard::pictureImage);
}

void SelectionCard::start() {
    if (!flowData) return;
    if (titleText && !flowData->title.empty()) titleText->setText(flowData->title);
    if (pictureImage && flowData->picture) pictureImage->sprite = flowData->picture;
}

void SelectionCard::onPointerDown(rt::PointerEvent&) { startSingleRoutine(hold_, _SpeakWhenHeld()); }

void SelectionCard::onPointerUp(rt::PointerEvent&) { hold_.stop(); }

void SelectionCard::onDisable() { hold_.stop(); }

rt::Routine SelectionCard::_SpeakWhenHeld() {
    co_await rt::wait(kHoldSeconds);
    if (!flowData || !flowData->titleVoiceOver) co_return;  // nothing to say: the press stays a tap
    if (auto* button = gameObject().getComponent<rt::Button>()) button->cancelClick();
    if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(flowData->titleVoiceOver, true);
}

}  // namespace dalawa
