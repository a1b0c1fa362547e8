// Every demo scene as a child meets it: the buttons a finger can press are big enough for a small
// finger and never lie over one another, so a tap always reaches the button the child sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/headless/HeadlessBackend.h"
#include "DemoScenes.h"

using namespace dalawa;

namespace {

// The smallest side of a touch target, in canvas pixels (1920 x 1080).
constexpr float kMinimumTarget = 96;

struct Target {
    std::string path;
    const rt::GameObject* object;
    float left, top, right, bottom;  // canvas pixels
};

bool ancestorOf(const rt::GameObject& a, const rt::GameObject& b) {
    for (const rt::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// The buttons a tap can reach now: shown, enabled, interactable, and the topmost thing under their
// centre (a panel with its shade over them takes the taps instead, as it should).
std::vector<Target> touchTargets(rt::Engine& engine) {
    std::vector<Target> out;
    const rt::Camera* camera = rt::Camera::main(engine);
    for (const rt::Button* b : engine.findAllOfType<rt::Button>()) {
        const rt::GameObject& o = b->gameObject();
        if (!b->isActiveAndEnabled() || !b->isInteractable() || !o.rectTransform() || !camera) continue;
        const rt::Image* face = b->targetGraphic.get();
        if (face && !face->raycastTarget) continue;
        rt::Vec2 c[4];
        o.rectTransform()->worldCorners(c);
        Target t{o.path(), &o, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const rt::Vec2& w : c) {
            const rt::Vec3 s = camera->worldToScreen({w.x, w.y, 0});
            t.left = std::min(t.left, s.x);
            t.right = std::max(t.right, s.x);
            t.top = std::min(t.top, rt::kCanvasHeight - s.y);
            t.bottom = std::max(t.bottom, rt::kCanvasHeight - s.y);
        }
        const rt::Vec2 centre = rt::screenCentre(o);
        const rt::GameObject* hit = engine.events().raycast(centre);
        if (!hit || (hit != &o && !ancestorOf(o, *hit))) continue;
        out.push_back(t);
    }
    return out;
}

TEST(DemoScenes, TouchTargetsAreBigEnoughAndNeverOverlap) {
    dalawa::testing::forEachDemoScene({0}, [](const rt::SceneEntry&, rt::Engine& engine, int) {
        const std::vector<Target> targets = touchTargets(engine);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Target& a = targets[i];
            EXPECT_GE(std::min(a.right - a.left, a.bottom - a.top), kMinimumTarget - 0.5f)
                << a.path << " is " << a.right - a.left << " x " << a.bottom - a.top;
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Target& b = targets[j];
                if (ancestorOf(*a.object, *b.object) || ancestorOf(*b.object, *a.object)) continue;
                const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
                const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                EXPECT_FALSE(w > 0.5f && h > 0.5f) << a.path << " and " << b.path << " overlap by " << w << " x " << h;
            }
        }
    });
}

}  // namespace
