#include "activities/drag/OrganizeHandler.h"

#include "activities/drag/OrganizeGame.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa {

void OrganizeHandler::onPointerDown(rt::PointerEvent& e) {
    DragItemHandler::onPointerDown(e);
    pressed_ = true;
}

void OrganizeHandler::ResetPosition() {
    // A card hidden for a short record was never dragged: its start place is not known, and it stands
    // where the scene put it.
    if (pressed_) transform().setPosition(startPosition);
    setEnabled(true);
}

DragItemHandler::Judgement OrganizeHandler::judge(rt::GameObject& hit) {
    const OrganizePair* pair = pairOn(hit);
    if (!pair) return Judgement::NoMarker;
    const bool fits = !rt::utf8::trim(handlerName).empty() && rt::utf8::sameWord(pair->pairName, handlerName);
    return fits ? Judgement::Fits : Judgement::Rejected;
}

void OrganizeHandler::fitted(rt::GameObject& target) {
    if (OrganizePair* pair = pairOn(target)) pair->SetPairComplete(true);
    transform().setPosition(target.transform().position());
}

void OrganizeHandler::passed() {
    if (auto* plate = gameObject().getComponent<rt::Image>()) plate->color = kPlacedTint;
    setEnabled(false);
    if (OrganizeGame* gm = game()) gm->GameEndChecker();
}

void OrganizeHandler::failed() {
    DragItemHandler::failed();
    if (OrganizeGame* gm = game()) gm->wrongDrop();
}

}  // namespace dalawa
