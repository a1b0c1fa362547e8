// Marks a drop target of DraggingHandler (a field of a picture, a gap of a sentence).
#pragma once

#include "activities/drag/DragItemHandler.h"

namespace dalawa {

class DraggingPair : public DropTargetPair {
    DALAWA_TYPE(DraggingPair, rt::Component)
};

}  // namespace dalawa
