// Marks the drop target of a column; its second child holds the cards sorted into the column.
#pragma once

#include "activities/drag/DragItemHandler.h"

namespace dalawa {

class DragToColumnPair : public DropTargetPair {
    DALAWA_TYPE(DragToColumnPair, rt::Component)
};

}  // namespace dalawa
