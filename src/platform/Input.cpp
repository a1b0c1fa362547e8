#include "platform/Input.h"

#include <algorithm>
#include <utility>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

namespace {

template <class H>
bool hasHandler(const GameObject& g) {
    for (const auto& c : g.components())
        if (dynamic_cast<const H*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyed()) return true;
    return false;
}

// The first object from `from` up through its parents with an enabled handler of kind H.
template <class H>
GameObject* handlerUp(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (hasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every enabled handler of kind H on the object; handlers may disable or destroy others.
template <class H, class Call>
void send(GameObject* g, Call call) {
    if (!g) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : g->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
        call(*dynamic_cast<H*>(c));
    }
}

}  // namespace

Vec3 PointerEvent::world() const { return Camera::main()->screenToWorld({position.x, position.y, 0}); }

EventSystem::EventSystem(Engine& e) : engine_(e) {}

void EventSystem::queue(PointerInput input) { queue_.emplace_back(input); }

void EventSystem::queueText(std::string utf8) {
    std::string clean = utf8::singleLine(utf8);
    if (!clean.empty()) queue_.emplace_back(TextInput{std::move(clean)});
}

void EventSystem::queueKey(Key key) { queue_.emplace_back(key); }

InputField* EventSystem::focusedField() const {
    InputField* f = focused_.get();
    if (f && !f->canTakeText()) {
        focused_.reset();
        f = nullptr;
    }
    return f;
}

void EventSystem::setFocus(InputField* field) { focused_ = field; }

Rect EventSystem::textInputArea() const {
    const InputField* f = focusedField();
    const RectTransform* r = f ? f->gameObject().rectTransform() : nullptr;
    if (!r) return {};
    detail::prepareCanvases(engine_);
    Vec2 corners[4];
    r->worldCorners(corners);
    const Camera& camera = *Camera::main(engine_);
    Vec2 lo, hi;
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = camera.worldToScreen({corners[i].x, corners[i].y, 0}).xy();
        lo = i == 0 ? s : Vec2{std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = i == 0 ? s : Vec2{std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void EventSystem::process() {
    // Every frame, input or not, so that laid-out positions are current when components update.
    detail::prepareCanvases(engine_);
    std::vector<Queued> batch;
    batch.swap(queue_);
    for (const Queued& in : batch) {
        if (const auto* p = std::get_if<PointerInput>(&in)) dispatch(*p);
        else if (const auto* t = std::get_if<TextInput>(&in)) {
            if (InputField* f = focusedField()) f->insert(t->text);
        } else dispatchKey(std::get<Key>(in));
    }
    for (int n = std::exchange(backRequests_, 0); n > 0; --n) {
        if (backHandler_) backHandler_();
        else engine_.requestQuit();
    }
}

void EventSystem::queueBack() { ++backRequests_; }

bool EventSystem::hasPromptInput() const {
    if (backRequests_ > 0) return true;
    return std::any_of(queue_.begin(), queue_.end(), [](const Queued& in) {
        const auto* p = std::get_if<PointerInput>(&in);
        return !p || p->action != PointerAction::Move;
    });
}

void EventSystem::setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

void EventSystem::dispatchKey(Key key) {
    InputField* f = focusedField();
    if (f) f->press(key);
    else if (key == Key::Escape) ++backRequests_;  // answered after the frame's pointer events, as queueBack
}

void EventSystem::dispatch(const PointerInput& in) {
    switch (in.action) {
        case PointerAction::Down: press(in.screen); break;
        case PointerAction::Move: move(in.screen); break;
        case PointerAction::Up: release(in.screen); break;
        case PointerAction::Cancel: release(lastPosition_, true); break;
    }
}

GameObject* EventSystem::raycast(Vec2 screen) const {
    detail::prepareCanvases(engine_);
    const Vec2 world = Camera::main(engine_)->screenToWorld({screen.x, screen.y, 0}).xy();
    GameObject* top = nullptr;  // the last target in drawing order is the topmost
    detail::forEachInDrawOrder(engine_, [&](GameObject& g, const detail::GroupState& group) {
        if (!group.blocksRaycasts) return false;
        if (!group.shows(world)) return false;  // clipped here, and so is everything beneath
        for (const auto& c : g.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic && graphic->enabled() && !graphic->isDestroyed() && graphic->raycastTarget &&
                graphic->containsWorld(world))
                top = &g;
        }
        return true;
    });
    return top;
}

PointerEvent EventSystem::makeEvent(Vec2 screen, GameObject* hit) const {
    PointerEvent e;
    e.position = screen;
    e.delta = screen - lastPosition_;
    e.pressPosition = pressPosition_;
    e.pressed = downTarget_ ? downTarget_ : clickTarget_;
    e.hit = hit;
    return e;
}

void EventSystem::press(Vec2 screen) {
    if (down_) release(lastPosition_);
    down_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = screen;
    GameObject* hit = raycast(screen);
    ++presses_;
    pressHit_ = hit;
    // A press anywhere but on the focused field (or what lies on it) lets the field go.
    if (InputField* f = focusedField()) {
        if (!hit || !hit->transform().isChildOf(f->transform())) f->blur();
    }
    downTarget_ = handlerUp<PointerDownHandler>(hit);
    clickTarget_ = handlerUp<PointerClickHandler>(hit);
    dragTarget_ = handlerUp<DragHandler>(hit);
    PointerEvent e = makeEvent(screen, hit);
    send<PointerDownHandler>(downTarget_.get(), [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void EventSystem::move(Vec2 screen) {
    if (!down_) return;
    // The pressed object keeps the drag, so nothing under the pointer is searched while it moves:
    // a move costs the same on a crowded canvas as on an empty one.
    if (!dragTarget_) {
        lastPosition_ = screen;
        return;
    }
    PointerEvent e = makeEvent(screen, nullptr);
    lastPosition_ = screen;
    if (!dragging_) {
        dragging_ = true;
        send<BeginDragHandler>(dragTarget_.get(), [&](BeginDragHandler& h) { h.onBeginDrag(e); });
    }
    send<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void EventSystem::cancelPress() {
    if (down_) release(lastPosition_, true);
}

void EventSystem::release(Vec2 screen, bool cancelled) {
    if (!down_) return;
    // The object under the release point is found before any handler runs; its click handler after.
    GameObject* hit = raycast(screen);
    PointerEvent e = makeEvent(screen, hit);
    e.cancelled = cancelled;
    lastPosition_ = screen;
    down_ = false;
    send<PointerUpHandler>(downTarget_.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
    if (dragging_) send<EndDragHandler>(dragTarget_.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
    dragging_ = false;
    GameObject* upClick = handlerUp<PointerClickHandler>(e.hit.get());  // e.hit is empty if a handler destroyed it
    if (!cancelled && upClick && upClick == clickTarget_.get())
        send<PointerClickHandler>(upClick, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    pressHit_.reset();
    downTarget_.reset();
    clickTarget_.reset();
    dragTarget_.reset();
}

}  // namespace dalawa::rt
