/*
 * Takes one card from a tap to its hand-in. ButtonClickHandler refuses taps that may not count,
 * then _ButtonClick starts the turn, plays the clip and, after a wait, passes the card to
 * CheckAnswers of the scene's game. TurnFaceDown and Lock are the two ways on from there: back
 * into play, or out of it. The flags up_ and locked_ decide whether a tap counts, and turning_
 * holds the current turn so that a new one can stop it.
 */
#include "activities/cards/CardObjectManager.h"

#include "activities/cards/MatchingPairGame.h"
#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(CardObjectManager)
void CardObjectManager::reflect(rt::TypeBuilder<CardObjectManager>& t) {
    t.field("answer", &CardObjectManager::answer);
    t.field("objectVO", &CardObjectManager::objectVO);
    t.op("ButtonClickHandler", &CardObjectManager::ButtonClickHandler);
}

void CardObjectManager::start() {
    matchingPairGame = engine().findFirstOfType<MatchingPairGame>();
    if (!matchingPairGame) rt::log::error("CardObjectManager on " + gameObject().path() + ": no MatchingPairGame in the scene");
    cardButton = gameObject().getComponent<rt::Button>();
    rt::Transform* inner = transform().child(0);
    rt::Transform* back = inner ? inner->child(1) : nullptr;
    cardBack = back ? &back->gameObject() : nullptr;
    if (!cardBack)
        rt::log::error("CardObjectManager on " + gameObject().path() + " has no back (child 1 of its child 0)");
    // Kept once, before any turn: a turn that replaces a half-finished one would otherwise take
    // the squeezed width as the full one.
    baseScale_ = transform().localScale();
    if (!cardButton) {
        rt::log::error("CardObjectManager on " + gameObject().path() + " has no Button; it cannot be turned");
        return;
    }
    rt::Ref<CardObjectManager> self = this;
    cardButton->onClick.addListener([self] {
        if (self) self->ButtonClickHandler();
    });
}

// With a back, the answer changes at the middle of a turn; up_ already changes at the tap and, on
// the way down, only at the end.
bool CardObjectManager::faceUp() const { return cardBack ? !cardBack->activeSelf() : up_; }

void CardObjectManager::ButtonClickHandler() {
    // A card that is up, turning or matched keeps its face; while two cards wait to be judged a
    // third stays down, so the pair judged is always the two cards the child turned.
    if (locked_ || up_) return;
    MatchingPairGame* game = matchingPairGame.get();
    if (game && !game->MayTurn()) return;
    if (game) game->CardTurned();
    up_ = true;
    startRoutine(_ButtonClick());
}

rt::Routine CardObjectManager::_ButtonClick() {
    // The turn runs beside this wait, not before it. A 2-second clip hands the card in after 2.5
    // seconds, a missing one after 1.5, so the 0.3-second turn has ended in either case.
    const double L = objectVO ? objectVO->length : kMissingClipLength;
    if (cardButton) cardButton->interactable = false;
    turning_.stop();
    turning_ = startRoutine(_Turn(true));
    if (objectVO && AudioManager::instance) AudioManager::instance->PlayVoiceOver(objectVO, true);
    co_await rt::wait(L + 0.5);
    if (MatchingPairGame* game = matchingPairGame.get()) game->CheckAnswers(this);
}

void CardObjectManager::TurnFaceDown() {
    if (locked_) return;
    turning_.stop();
    turning_ = startRoutine(_Turn(false));
}

void CardObjectManager::Lock() {
    locked_ = true;
    if (cardButton) cardButton->interactable = false;
}

void CardObjectManager::setBackVisible(bool visible) {
    if (cardBack) cardBack->setActive(visible);
}

rt::Routine CardObjectManager::_Turn(bool toFaceUp) {
    const float half = kTurnSeconds / 2;
    rt::Transform& t = transform();
    const rt::Vec3 full = baseScale_;
    rt::Tween shrink = engine().tweens().scaleTo(t, {0, full.y, full.z}, half);
    shrink.setEase(rt::Ease::InOutQuad);
    // Frame by frame rather than through waitUntil: a lambda holding a handle inside a co_await
    // expression is a temporary that some compilers destroy twice.
    while (shrink.isActive()) co_await rt::nextFrame();
    // The width is zero here, so the swap of face and back is not seen.
    setBackVisible(!toFaceUp);
    rt::Tween grow = engine().tweens().scaleTo(t, full, half);
    grow.setEase(rt::Ease::InOutQuad);
    while (grow.isActive()) co_await rt::nextFrame();
    t.setLocalScale(full);
    // Tested again because Lock may come while the card is turning; a locked card must not get its
    // button back.
    if (!toFaceUp && !locked_) {
        up_ = false;
        if (cardButton) cardButton->interactable = true;
    }
}

}  // namespace dalawa
