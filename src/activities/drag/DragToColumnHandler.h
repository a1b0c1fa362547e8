// A picture card of the columns activity: it fits the column whose DragToColumnPair has its index,
// and a sorted card moves into the column's item holder (the target's second child).
#pragma once

#include "activities/drag/DragItemHandler.h"

namespace dalawa {

class DragToColumns;

class DragToColumnHandler : public DragItemHandler {
    DALAWA_TYPE(DragToColumnHandler, rt::Component)
public:
    rt::Ref<DragToColumns> dragToColumns;

protected:
    Judgement judge(rt::GameObject& hit) override;
    void fitted(rt::GameObject& target) override;
    void passed() override;
    void failed() override;
};

}  // namespace dalawa
