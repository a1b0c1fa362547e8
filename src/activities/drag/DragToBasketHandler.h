// A picture card of the basket activity: any card with a name fits every object tagged "Basket";
// a card put in drops its picture (on its first child) and tells DragToBasketGM.
#pragma once

#include "activities/drag/DragItemHandler.h"

namespace dalawa {

class DragToBasketGM;

class DragToBasketHandler : public DragItemHandler {
    DALAWA_TYPE(DragToBasketHandler, rt::Component)
public:
    rt::Ref<DragToBasketGM> dragToBasketGM;

protected:
    Judgement judge(rt::GameObject& hit) override;
    void fitted(rt::GameObject&) override {}
    void passed() override;
    void failed() override;
};

}  // namespace dalawa
