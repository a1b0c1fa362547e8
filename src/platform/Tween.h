// Tweens: values moved over time, advanced once per frame by the engine.
//
//   engine.tweens().localMoveY(banner, 157, 1.0f, true);                         // snapped to whole units
//   engine.tweens().shakePosition(star, 0.7f, {0, 20, 0}, 5, 1, false, true);
//   engine.tweens().scaleTo(card, {1.2f, 1.2f, 1}, 0.3f).setEase(Ease::OutBack).onComplete([&] { ... });
//
// A tween starts from the value its target has when the tween is made and advances in the engine's
// frame (after routines), the first time in the frame it was made (one made by another tween's
// onComplete, from the next frame). At its duration it sets the end
// value exactly, then runs its onComplete. A tween whose target object is destroyed ends quietly.
// Positions are local, in canvas units under a canvas.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

enum class Ease { Linear, OutQuad, InOutQuad, OutBack };

// The eased progress for t in 0..1.
float applyEase(Ease e, float t);

namespace detail {
struct TweenState;
}

// A handle to a tween; it stays valid (and inactive) after the tween ends.
class Tween {
public:
    Tween() = default;
    // Changes the easing curve; out-quad unless set.
    Tween& setEase(Ease e);
    // Runs fn once when the tween reaches its end (not when it is killed or its target goes).
    Tween& onComplete(std::function<void()> fn);
    // Stops the tween where it is, without completing it.
    void kill();
    // True until the tween completes, is killed or loses its target.
    bool isActive() const;

private:
    friend class TweenManager;
    explicit Tween(std::weak_ptr<detail::TweenState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::TweenState> state_;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Moves the local y (a RectTransform's anchored position y) to `to`; snapping rounds every
    // step to whole units.
    Tween localMoveY(Transform& target, float to, float duration, bool snapping = false);
    // Moves the local position (through the anchors on a RectTransform).
    Tween localMove(Transform& target, Vec3 to, float duration);
    Tween scaleTo(Transform& target, Vec3 to, float duration);
    // Turns the local Euler angles, component by component.
    Tween rotateTo(Transform& target, Vec3 euler, float duration);
    // Shakes the local position around where it is now: about vibrato offsets per second, each at
    // most strength per axis, the direction turning back by up to randomness degrees away from a
    // straight reversal, the amplitude falling to 0 when fadeOut. Ends exactly at the start
    // position. Random offsets come from the engine's generator, so a seeded run repeats them.
    Tween shakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        bool snapping = false, bool fadeOut = true);
    // Calls set with a value going from `from` to `to`; tied to no object.
    Tween floatTo(std::function<void(float)> set, float from, float to, float duration);

    // Advances every tween by dt; called once per frame by the engine.
    void update(double dt);
    // Stops every tween without completing it: values stay where they are, no onComplete runs.
    void killAll();
    // Tweens that are still running.
    int activeCount() const;

private:
    Tween add(std::shared_ptr<detail::TweenState> s);
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace dalawa::rt
