/*
 * Maps points between canvas pixels and world units and picks the camera the mapping goes through.
 * Both conversions share one scale and one centre, so they undo each other in x and y. The choice
 * ends at a shared built-in camera without an object, so callers get a camera even in an empty
 * scene.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/Render.h"

namespace dalawa::rt {

DALAWA_REGISTER(Camera)
void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
}

namespace {
constexpr float kDefaultSize = 5.4f;
}

float Camera::pixelsPerUnit() const {
    // A size of zero or below cannot show anything; the validator reports it, drawing uses the default.
    const float size = orthographicSize > 0 ? orthographicSize : kDefaultSize;
    // The canvas height covers twice the size: 1080 / (2 * 2.7) gives 200 pixels per unit.
    return kCanvasHeight / (2 * size);
}

// The built-in camera has no object, so its transform must not be asked for.
Vec2 Camera::centre() const { return builtIn_ ? Vec2{} : transform().position().xy(); }

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const float upp = 1.0f / pixelsPerUnit();
    const Vec2 c = centre();
    return {c.x + (screen.x - kCanvasWidth / 2) * upp, c.y + (screen.y - kCanvasHeight / 2) * upp, 0};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    const Vec2 c = centre();
    return {kCanvasWidth / 2 + (world.x - c.x) * ppu, kCanvasHeight / 2 + (world.y - c.y) * ppu, 0};
}

Camera* Camera::main() { return main(Engine::current()); }

Camera* Camera::main(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.findAllOfType<Camera>()) {
        if (!c->enabled() || c->gameObject().isDestroyed()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Kept only in case no tagged camera follows in the list.
        if (!first) first = c;
    }
    if (first) return first;
    return builtIn();
}

Camera* Camera::builtIn() {
    // Shared by every engine; its settings are restored on each use so that no caller can skew it.
    static Camera camera;
    camera.builtIn_ = true;
    camera.orthographicSize = kDefaultSize;
    camera.backgroundColor = Color::black();
    return &camera;
}

void Camera::validateContent(std::vector<std::string>& problems) const {
    // The negated test also catches NaN.
    if (!(orthographicSize > 0)) problems.push_back("orthographicSize must be above 0");
}

Vec2 screenCentre(const GameObject& o) {
    Vec3 world = o.transform().position();
    if (const RectTransform* r = o.rectTransform()) {
        Vec2 c[4];
        r->worldCorners(c);
        world = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
    }
    // Uses the object's own engine, which need not be the current one.
    const Vec3 s = Camera::main(o.engine())->worldToScreen(world);
    return {s.x, s.y};
}

}  // namespace dalawa::rt
