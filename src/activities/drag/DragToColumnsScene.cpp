/*
 * Registers a component that only holds content and exposes its two lists by name to scene data.
 */
#include "activities/drag/DragToColumnsScene.h"

namespace dalawa {

DALAWA_REGISTER(DragToColumnsScene)
void DragToColumnsScene::reflect(rt::TypeBuilder<DragToColumnsScene>& t) {
    t.field("scriptableDragToColumnsChoices", &DragToColumnsScene::scriptableDragToColumnsChoices);
    t.field("images", &DragToColumnsScene::images);
}

}  // namespace dalawa
