/*
 * Registers a component that only holds content and exposes its record and its pictures by name to
 * scene data.
 */
#include "activities/drag/DragToTheBasketScene.h"

namespace dalawa {

DALAWA_REGISTER(DragToTheBasketScene)
void DragToTheBasketScene::reflect(rt::TypeBuilder<DragToTheBasketScene>& t) {
    t.field("ScriptableDragToTheBasketChoices", &DragToTheBasketScene::ScriptableDragToTheBasketChoices);
    t.field("images", &DragToTheBasketScene::images);
}

}  // namespace dalawa
