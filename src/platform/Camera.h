// The orthographic camera: converts between screen pixels and world points.
//
// Screen: canvas pixels, origin bottom-left, y up (0..1920, 0..1080). The visible world is
// 2 x orthographicSize high, centred on the camera's position; at the default size 5.4 one world
// unit is 100 pixels, so the camera at the origin maps screen (960, 540) to world (0, 0).
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class Camera : public Component {
    DALAWA_TYPE(Camera, Component)
public:
    float orthographicSize = 5.4f;  // half the visible height, world units
    Color backgroundColor = Color::black();

    // The world point under a screen point, at depth 0 (screen.z is ignored).
    Vec3 screenToWorld(Vec3 screen) const;
    // The screen point of a world point, depth 0.
    Vec3 worldToScreen(Vec3 world) const;
    // Screen pixels per world unit (100 at the default size).
    float pixelsPerUnit() const;

    // The first active Camera tagged "MainCamera", else the first active Camera, else a built-in
    // camera at the origin with size 5.4 (which has no object: do not ask it for one).
    static Camera* main();
    static Camera* main(const Engine& engine);
    // The built-in camera main() falls back on, with its settings restored.
    static Camera* builtIn();
    bool isBuiltIn() const { return builtIn_; }

    void validateContent(std::vector<std::string>& problems) const override;

private:
    Vec2 centre() const;
    bool builtIn_ = false;
};

// Where a tap on the object lands: the centre of its rectangle (or its position, without a
// RectTransform) through the main camera, in screen pixels.
Vec2 screenCentre(const GameObject& o);

}  // namespace dalawa::rt
