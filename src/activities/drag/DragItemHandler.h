// The drag-and-drop protocol shared by the drag activities: an item follows the pointer, and on
// release a drop test looks for a fitting target among the 2D colliders under the release point.
//
// Pointer down: the start place is kept and the item is lifted to the top of its canvas, so that it
// draws above everything while it moves. Pointer drag: the item's centre follows the pointer exactly.
// Pointer up: the item is put back among its siblings (as the last one), CheckObject runs, and then
// passed() or failed(). A cancelled press (a second finger, the pointer leaving the window), a release
// outside the canvas and a handler disabled mid-drag all put the item back where the drag began. So
// does a plain tap (the pointer never kMaxTapTravel from where it went down) for a handler whose
// tapsAreAnswers() is false: it is no answer, right or wrong.
//
// The drop test handles every hit, topmost first. A hit without this handler's marker logs "No
// Dragging Pair Component". The first fitting hit is the target: only it gets the success effect,
// so two overlapping targets never both take the item, and a decoration above or below the target
// does not undo the drop.
#pragma once

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class DragItemHandler : public rt::Component,
                        public rt::PointerDownHandler,
                        public rt::DragHandler,
                        public rt::PointerUpHandler,
                        public DragIndexKey {
public:
    rt::Vec3 startPosition{};
    rt::Vec3 endPosition{};
    rt::RaycastHit2D hit2d;
    std::vector<rt::RaycastHit2D> raycastHit2Ds;
    int handlerIndex = 0;
    std::string handlerName;  // empty: no name

    void SetHandlerIndex(int _handlerIndex) { handlerIndex = _handlerIndex; }
    void SetHandlerName(const std::string& _handlerName) { handlerName = _handlerName; }
    int indexKey() const override { return handlerIndex; }
    void setIndexKey(int index) override { handlerIndex = index; }

    // The drop test at the event's screen position; true when a target fitted. The fitting target
    // is target() afterwards.
    bool CheckObject(const rt::PointerEvent& data);
    // The target of the last passed test, if it still exists.
    rt::GameObject* target() const { return target_.get(); }
    // True between pointer down and the end of the press.
    bool dragging() const { return dragging_; }

    // How far, in screen units, a press may wander and still be a tap rather than a drag.
    static constexpr float kMaxTapTravel = 12;

    void onPointerDown(rt::PointerEvent& e) override;
    void onDrag(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;

protected:
    enum class Judgement { NoMarker, Rejected, Fits };
    // Whether the hit object is a target of this handler, and whether the item fits it.
    virtual Judgement judge(rt::GameObject& hit) = 0;
    // The success effect on the fitting target, inside the test.
    virtual void fitted(rt::GameObject& target) = 0;
    // The outcome of a passed test.
    virtual void passed() = 0;
    // The outcome of a failed test: back to the start place with the wrong-answer sound.
    virtual void failed();
    // Where the item is carried while dragged: by default the outermost canvas above it.
    virtual rt::Transform* carrier();
    // Whether a tap that never moved the item is judged as a drop where it stands; by default it is.
    virtual bool tapsAreAnswers() const { return true; }

    void onDisable() override;

    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t);

private:
    // Puts the lifted item back under its own parent as the last child, keeping its world position.
    void settle();
    void sendBack();

    bool dragging_ = false;
    rt::Ref<rt::Transform> home_;  // the parent the item was lifted from
    rt::Ref<rt::GameObject> target_;
    rt::Ref<rt::Camera> camera_;  // the main camera when the press began
    bool builtInCamera_ = false;  // the press began with no camera in the scene
    rt::Vec2 pressedAt_{};        // where the press began, screen position
    float travel_ = 0;            // the farthest the pointer got from there during the press
};

template <class C>
void DragItemHandler::reflectCommon(rt::TypeBuilder<C>& t) {
    t.field("handlerIndex", &DragItemHandler::handlerIndex);
    t.field("handlerName", &DragItemHandler::handlerName);
    t.op("SetHandlerIndex", static_cast<void (C::*)(int)>(&DragItemHandler::SetHandlerIndex));
    t.op("SetHandlerName", static_cast<void (C::*)(const std::string&)>(&DragItemHandler::SetHandlerName));
}

// The first active component of the named type in the scene, or nullptr: how the shared drag and
// line handlers find the controller of their scene, whatever its family.
rt::Component* firstComponentOfType(rt::Engine& engine, const std::string& typeName);

// The three fields of a target marker; DraggingPair and DragToColumnPair are both this.
class DropTargetPair : public rt::Component, public DragIndexKey {
public:
    std::string pairName;
    int pairIndex = 0;
    bool isCorrect = false;  // set when an item was dropped here with success; never reset

    int GetPairIndex() const { return pairIndex; }
    const std::string& GetPairName() const { return pairName; }
    void SetPairComplete(bool _isCorrect) { isCorrect = _isCorrect; }
    void SetPairIndex(int _pairIndex) { pairIndex = _pairIndex; }
    int indexKey() const override { return pairIndex; }
    void setIndexKey(int index) override { pairIndex = index; }

protected:
    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t) {
        t.field("pairName", &DropTargetPair::pairName);
        t.field("pairIndex", &DropTargetPair::pairIndex);
    }
};

}  // namespace dalawa
