// What a basket scene may hold beside its controller: a record and the pictures that show it. The
// controller (DragToBasketGM) reads neither; scenes made with them load and validate.
#pragma once

#include <vector>

#include "activities/drag/DragToBasketGM.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class DragToTheBasketScene : public rt::Component {
    DALAWA_TYPE(DragToTheBasketScene, rt::Component)
public:
    const ::dalawa::ScriptableDragToTheBasketChoices* ScriptableDragToTheBasketChoices = nullptr;
    std::vector<rt::Ref<rt::Image>> images;
};

}  // namespace dalawa
