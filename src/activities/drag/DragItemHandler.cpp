#include "activities/drag/DragItemHandler.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

namespace {

// The outermost canvas above the item: lifted under it, the item draws above the whole playing field.
rt::Transform* rootCanvasOf(rt::Transform& t) {
    rt::Transform* found = nullptr;
    for (rt::Transform* p = t.parent(); p; p = p->parent())
        if (p->gameObject().getComponent<rt::Canvas>()) found = p;
    return found;
}

bool insideCanvas(rt::Vec2 screen) {
    return screen.x >= 0 && screen.y >= 0 && screen.x <= rt::kCanvasWidth && screen.y <= rt::kCanvasHeight;
}

}  // namespace

void DragItemHandler::onPointerDown(rt::PointerEvent& e) {
    startPosition = transform().position();
    dragging_ = true;
    pressedAt_ = e.position;
    travel_ = 0;
    // The camera is looked up once per press, not on every move: finding it walks the whole scene.
    rt::Camera* c = rt::Camera::main();
    builtInCamera_ = c->isBuiltIn();  // the built-in one is no object, so it is kept by this flag
    camera_ = builtInCamera_ ? nullptr : c;
    home_ = transform().parent();
    if (rt::Transform* top = carrier(); top && top != transform().parent())
        transform().setParent(top, true);
    transform().setAsLastSibling();
}

void DragItemHandler::onDrag(rt::PointerEvent& e) {
    if (!dragging_) return;
    travel_ = std::max(travel_, (e.position - pressedAt_).length());
    // Clamped to the canvas, so the item never leaves the child's sight.
    rt::Vec2 screen = e.position;
    screen.x = std::min(std::max(screen.x, 0.0f), rt::kCanvasWidth);
    screen.y = std::min(std::max(screen.y, 0.0f), rt::kCanvasHeight);
    rt::Camera* camera = camera_ ? camera_.get() : nullptr;
    if (!camera) camera = builtInCamera_ ? rt::Camera::builtIn() : rt::Camera::main();
    const rt::Vec3 w = camera->screenToWorld({screen.x, screen.y, 0});
    transform().setPosition({w.x, w.y, 0});
}

void DragItemHandler::onPointerUp(rt::PointerEvent& e) {
    if (!dragging_) return;
    settle();
    if (e.cancelled) {
        sendBack();
        return;
    }
    travel_ = std::max(travel_, (e.position - pressedAt_).length());
    if (!tapsAreAnswers() && travel_ <= kMaxTapTravel) {
        sendBack();
        return;
    }
    if (!insideCanvas(e.position)) {
        rt::log::info(typeName() + ": " + gameObject().name() + " was released outside the canvas and goes back");
        sendBack();
        return;
    }
    if (CheckObject(e)) passed();
    else failed();
}

void DragItemHandler::onDisable() {
    // A scene change or a panel that disables the item mid-drag must not leave it hanging.
    if (!dragging_) return;
    settle();
    sendBack();
}

rt::Transform* DragItemHandler::carrier() { return rootCanvasOf(transform()); }

void DragItemHandler::settle() {
    dragging_ = false;
    camera_.reset();
    if (rt::Transform* home = home_.get(); home && home != transform().parent()) transform().setParent(home, true);
    home_.reset();
    transform().setAsLastSibling();
}

void DragItemHandler::sendBack() { transform().setPosition(startPosition); }

bool DragItemHandler::CheckObject(const rt::PointerEvent& data) {
    target_.reset();
    const rt::Vec3 w = rt::Camera::main()->screenToWorld({data.position.x, data.position.y, 0});
    const rt::Vec2 point{w.x, w.y};
    rt::Physics2D& physics = engine().physics();
    hit2d = physics.raycast(point, {0, 0});
    if (!hit2d) return false;
    raycastHit2Ds = physics.raycastAll(point, {0, 0});
    bool fits = false;
    for (const rt::RaycastHit2D& hit : raycastHit2Ds) {
        rt::Transform* t = hit.transform();
        if (!t || t == &transform()) continue;  // the item's own collider is never its target
        switch (judge(t->gameObject())) {
            case Judgement::NoMarker:
                rt::log::info("No Dragging Pair Component");
                break;
            case Judgement::Rejected: break;
            case Judgement::Fits:
                if (!fits) {
                    fits = true;
                    target_ = &t->gameObject();
                    endPosition = t->position();
                    fitted(t->gameObject());
                }
                break;
        }
    }
    return fits;
}

rt::Component* firstComponentOfType(rt::Engine& engine, const std::string& typeName) {
    rt::Component* found = nullptr;
    engine.forEachObject(
        [&](rt::GameObject& o) {
            if (found || o.isDestroyed() || !o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                if (!found && !c->isDestroyed() && c->typeName() == typeName) found = c.get();
        },
        false);
    return found;
}

void DragItemHandler::failed() {
    sendBack();
    AnswerFeedback::playWrongSound();
}

}  // namespace dalawa
