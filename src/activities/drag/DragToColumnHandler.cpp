/*
 * Sorts a picture card by comparing its handlerIndex with the pairIndex of the column it lands on.
 * A fitting card marks the column complete, moves under the column's holder, turns itself off and
 * has DragToColumns count it. A miss goes through the base class's handling first and is then
 * added to the controller's wrong drops.
 */
#include "activities/drag/DragToColumnHandler.h"

#include "activities/drag/DragToColumnPair.h"
#include "activities/drag/DragToColumns.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(DragToColumnHandler)
void DragToColumnHandler::reflect(rt::TypeBuilder<DragToColumnHandler>& t) {
    reflectCommon(t);
    t.field("dragToColumns", &DragToColumnHandler::dragToColumns);
}

DragItemHandler::Judgement DragToColumnHandler::judge(rt::GameObject& hit) {
    const DragToColumnPair* pair = hit.getComponent<DragToColumnPair>();
    if (!pair) return Judgement::NoMarker;
    return pair->pairIndex == handlerIndex ? Judgement::Fits : Judgement::Rejected;
}

void DragToColumnHandler::fitted(rt::GameObject& target) {
    if (auto* pair = target.getComponent<DragToColumnPair>()) pair->SetPairComplete(true);
    // Children count from zero, so child(1) is the second child.
    rt::Transform* holder = target.transform().child(1);
    if (!holder) {
        // Without a holder the card stays on the column itself, so the sort still counts.
        rt::log::error("DragToColumnHandler: the column " + target.path() + " has no item holder (second child)");
        transform().setPosition(endPosition);
        return;
    }
    transform().setParent(holder, false);
}

void DragToColumnHandler::passed() {
    setEnabled(false);
    if (DragToColumns* gm = dragToColumns.get()) gm->GameEndChecker();
}

void DragToColumnHandler::failed() {
    DragItemHandler::failed();
    if (DragToColumns* gm = dragToColumns.get()) gm->wrongDrop();
}

}  // namespace dalawa
