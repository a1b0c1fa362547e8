#include "activities/cards/CardClickHandler.h"

#include "activities/cards/FlashingCardsGM.h"
#include "core/AudioManager.h"
#include "core/ExtendedLerp.h"
#include "platform/Engine.h"

namespace dalawa {

DALAWA_REGISTER(CardClickHandler)
void CardClickHandler::reflect(rt::TypeBuilder<CardClickHandler>& t) {
    t.field("flashingCardsGM", &CardClickHandler::flashingCardsGM);
    t.field("cardback", &CardClickHandler::cardback);
    t.field("cardButton", &CardClickHandler::cardButton);
    t.op("CardClick", &CardClickHandler::CardClick);
}

void CardClickHandler::CardClick() { routineHandle = startSingleRoutine(routineHandle, _CardBehaviourOnClick()); }

// The smootherstep weight of twice the fixed time step, from a start of 0.01 to the full size.
rt::Vec3 CardClickHandler::scaleStep() const {
    return ExtendedLerp::Smootherstep(rt::Vec3{0.01f, 0.01f, 0}, newScale,
                                      static_cast<float>(2 * engine().clock().fixedDeltaTime()));
}

rt::Routine CardClickHandler::_CardBehaviourOnClick() {
    double hold = kHoldWithoutClip;
    if (cardback) cardback->setEnabled(false);
    rt::Transform& t = transform();
    t.setAsLastSibling();  // a swelling card draws over its neighbours
    const rt::Vec3 step = scaleStep();
    // Only x and y change: cards are flat.
    while (t.localScale().x < newScale.x) {
        const rt::Vec3 s = t.localScale();
        t.setLocalScale({s.x + step.x, s.y + step.y, s.z});
        co_await rt::nextFrame();
    }
    if (objectNameClip) {
        hold = objectNameClip->length;
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(objectNameClip, true);
    }
    co_await rt::wait(hold + 1);
    // Ends a little below the starting size, as each shrink step stops once under 1.
    while (t.localScale().x >= 1.0f) {
        const rt::Vec3 s = t.localScale();
        t.setLocalScale({s.x - step.x, s.y - step.y, s.z});
        co_await rt::nextFrame();
    }
    co_await rt::wait(0.25);
    newScale = {1.2f, 1.2f, 1};
    if (FlashingCardsGM* gm = flashingCardsGM.get()) gm->ViewCardsHandler();
}

}  // namespace dalawa
