/*
 * Decides whether a dropped card goes into the basket and reports to the DragToBasketGM: an
 * accepted drop raises its score, a refused one its wrong-drop count.
 */
#include "activities/drag/DragToBasketHandler.h"

#include "activities/drag/DragToBasketGM.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa {

DALAWA_REGISTER(DragToBasketHandler)
void DragToBasketHandler::reflect(rt::TypeBuilder<DragToBasketHandler>& t) {
    reflectCommon(t);
    t.field("dragToBasketGM", &DragToBasketHandler::dragToBasketGM);
}

DragItemHandler::Judgement DragToBasketHandler::judge(rt::GameObject& hit) {
    if (hit.tag() != "Basket") return Judgement::NoMarker;
    // The name alone marks an answer, since SetupGame names only matching cards; a name of spaces
    // counts as none.
    return rt::utf8::trim(handlerName).empty() ? Judgement::Rejected : Judgement::Fits;
}

void DragToBasketHandler::passed() {
    if (rt::Transform* picture = transform().child(0))
        if (auto* image = picture->gameObject().getComponent<rt::Image>()) image->setEnabled(false);
    setEnabled(false);
    if (DragToBasketGM* gm = dragToBasketGM.get()) gm->GameEndChecker();
}

// Cancelled presses and releases outside the canvas send the card back without calling failed(),
// so they are not counted.
void DragToBasketHandler::failed() {
    DragItemHandler::failed();
    if (DragToBasketGM* gm = dragToBasketGM.get()) gm->wrongDrop();
}

}  // namespace dalawa
