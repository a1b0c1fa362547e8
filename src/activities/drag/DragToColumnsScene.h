// What a columns scene may hold beside its controller: records and the objects that show them. The
// controller (DragToColumns) reads neither; scenes made with them load and validate.
#pragma once

#include <vector>

#include "activities/drag/DragToColumns.h"
#include "platform/GameObject.h"

namespace dalawa {

class DragToColumnsScene : public rt::Component {
    DALAWA_TYPE(DragToColumnsScene, rt::Component)
public:
    std::vector<const ScriptableDragToColumnsChoices*> scriptableDragToColumnsChoices;
    std::vector<rt::Ref<rt::GameObject>> images;
};

}  // namespace dalawa
