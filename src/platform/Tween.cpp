/*
 * Changes values over time. Each factory captures the start value in an apply function and hands a
 * shared TweenState to the manager, which keeps it in tweens_; the caller gets a weak handle,
 * whose calls do nothing once the state is gone. update() advances the clock, eases the progress,
 * calls apply and, at the end, the completion callback. Ending is a flag, finished, and update()
 * removes flagged states after its pass.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace dalawa::rt {

namespace detail {

struct TweenState {
    float duration = 0;
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    // Tells a tween that never had a target from one whose target was destroyed; target reads as
    // null in both.
    bool tied = false;  // ends when target is destroyed
    Ref<Transform> target;
    // Sets the value for eased progress e; done sets the end value exactly.
    std::function<void(Transform* target, float e, bool done)> apply;
    std::function<void()> complete;
    bool finished = false;

    bool active() const { return !finished && (!tied || target); }
};

}  // namespace detail

namespace {

using detail::TweenState;

// Exact at both ends, so a finished move lands on its target value.
float lerp(float a, float b, float e) { return e == 1.0f ? b : a + (b - a) * e; }
Vec3 lerp(Vec3 a, Vec3 b, float e) { return {lerp(a.x, b.x, e), lerp(a.y, b.y, e), lerp(a.z, b.z, e)}; }
float snap(float v, bool on) { return on ? std::round(v) : v; }

std::shared_ptr<TweenState> makeState(Transform* target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->duration = duration;
    if (target) {
        s->tied = true;
        s->target = target;
    }
    return s;
}

// The offsets a shake passes through: zero, the random points, zero again.
std::vector<Vec3> shakePoints(Rng& rng, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // At least two segments, so there is a point between the two zeros and the divisor segments -
    // 1 below is not 0. Vibrato 10 over 0.5 s gives 5 segments and 6 points.
    const int segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vec3> points(static_cast<std::size_t>(segments) + 1, Vec3{});
    // Start along the stronger axis, so a shake along one axis is not lost to a sideways first turn.
    float angle = (std::fabs(strength.y) > std::fabs(strength.x) ? 90.0f : 0.0f) + rng.range(-spread, spread) +
                  (rng.value() < 0.5f ? 180.0f : 0.0f);
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the four inner points get 1, 0.75, 0.5 and 0.25 of the strength; the
        // last point is already zero.
        const float amp = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1) : 1.0f;
        const float r = angle * kPi / 180.0f;
        points[static_cast<std::size_t>(i)] = {std::cos(r) * strength.x * amp, std::sin(r) * strength.y * amp,
                                               rng.range(-1.0f, 1.0f) * strength.z * amp};
        angle += 180.0f + rng.range(-spread, spread);  // back across the start, turned by up to spread
    }
    return points;
}

}  // namespace

// Gives exactly 1 for t = 1 on every curve, which lerp() needs to land on the end value.
float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    // Passes 1 before settling: t = 0.5 gives about 1.09, so a value overshoots its end and comes
    // back.
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

// ---- Tween ----

Tween& Tween::setEase(Ease e) {
    if (auto s = state_.lock()) s->ease = e;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto s = state_.lock()) s->complete = std::move(fn);
    return *this;
}

void Tween::kill() {
    // Only flags the state, since update() may be in the middle of its pass.
    if (auto s = state_.lock()) s->finished = true;
}

bool Tween::isActive() const {
    auto s = state_.lock();
    return s && s->active();
}

// ---- TweenManager ----

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween TweenManager::add(std::shared_ptr<TweenState> s) {
    Tween handle{std::weak_ptr<TweenState>(s)};
    tweens_.push_back(std::move(s));
    return handle;
}

Tween TweenManager::localMoveY(Transform& target, float to, float duration, bool snapping) {
    auto s = makeState(&target, duration);
    // A rectangle is moved through its anchored position; the static_cast in the lambda relies on
    // this check of the same target.
    if (auto* rect = dynamic_cast<RectTransform*>(&target)) {
        const float from = rect->anchoredPosition.y;
        s->apply = [from, to, snapping](Transform* t, float e, bool) {
            static_cast<RectTransform*>(t)->anchoredPosition.y = snap(lerp(from, to, e), snapping);
        };
    } else {
        const float from = target.localPosition().y;
        s->apply = [from, to, snapping](Transform* t, float e, bool) {
            // Reads the position afresh each step and changes y alone, so other code can move x
            // and z meanwhile.
            Vec3 p = t->localPosition();
            p.y = snap(lerp(from, to, e), snapping);
            t->setLocalPosition(p);
        };
    }
    return add(std::move(s));
}

Tween TweenManager::localMove(Transform& target, Vec3 to, float duration) {
    auto s = makeState(&target, duration);
    const Vec3 from = target.localPosition();
    s->apply = [from, to](Transform* t, float e, bool) { t->setLocalPosition(lerp(from, to, e)); };
    return add(std::move(s));
}

Tween TweenManager::scaleTo(Transform& target, Vec3 to, float duration) {
    auto s = makeState(&target, duration);
    const Vec3 from = target.localScale();
    s->apply = [from, to](Transform* t, float e, bool) { t->setLocalScale(lerp(from, to, e)); };
    return add(std::move(s));
}

Tween TweenManager::rotateTo(Transform& target, Vec3 euler, float duration) {
    auto s = makeState(&target, duration);
    // Angles are not taken the short way round: from 350 to 10 the turn goes back through 180.
    const Vec3 from = target.localEulerAngles();
    s->apply = [from, euler](Transform* t, float e, bool) { t->setLocalEulerAngles(lerp(from, euler, e)); };
    return add(std::move(s));
}

Tween TweenManager::shakePosition(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
    auto s = makeState(&target, duration);
    s->ease = Ease::Linear;  // the points already carry the rhythm
    const Vec3 start = target.localPosition();
    auto points = shakePoints(target.engine().random(), duration, strength, vibrato, randomness, fadeOut);
    s->apply = [start, snapping, points = std::move(points)](Transform* t, float e, bool done) {
        if (done) {
            t->setLocalPosition(start);
            return;
        }
        const float segments = static_cast<float>(points.size() - 1);
        const float at = std::clamp(e, 0.0f, 1.0f) * segments;
        // The cap keeps points[k + 1] in range at e = 1. With 4 segments, e = 0.6 gives at = 2.4,
        // which is 0.4 of the way from point 2 to point 3.
        const std::size_t k = std::min(points.size() - 2, static_cast<std::size_t>(at));
        const Vec3 p = start + lerp(points[k], points[k + 1], at - static_cast<float>(k));
        t->setLocalPosition({snap(p.x, snapping), snap(p.y, snapping), p.z});
    };
    return add(std::move(s));
}

Tween TweenManager::floatTo(std::function<void(float)> set, float from, float to, float duration) {
    auto s = makeState(nullptr, duration);
    s->apply = [set = std::move(set), from, to](Transform*, float e, bool) {
        if (set) set(lerp(from, to, e));
    };
    return add(std::move(s));
}

void TweenManager::update(double dt) {
    if (tweens_.empty()) return;
    // A tween made or killed by a callback must not disturb this pass; new ones start next frame.
    const auto pass = tweens_;
    for (const auto& s : pass) {
        if (s->finished) continue;
        Transform* target = s->target.get();
        if (s->tied && !target) {
            s->finished = true;  // its object was destroyed: end without completing
            continue;
        }
        s->elapsed += dt;
        // The small margin absorbs rounding in the summed steps: ten steps of 0.1 add up to just
        // under 1. A duration of 0 or less ends on the first update.
        const bool done = s->duration <= 0 || s->elapsed + 1e-9 >= s->duration;
        const float raw = done ? 1.0f : static_cast<float>(s->elapsed / s->duration);
        s->apply(target, applyEase(s->ease, raw), done);
        if (done) {
            s->finished = true;
            if (s->complete) {
                // Moved out first, so a callback that sets onComplete on its own tween does not
                // destroy the function that is running.
                auto fn = std::move(s->complete);
                fn();
            }
        }
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->finished; });
}

void TweenManager::killAll() {
    // The flags are needed as well as the clear: update() may be going through its copy of the
    // list, where it skips finished states.
    for (const auto& s : tweens_) s->finished = true;
    tweens_.clear();
}

// Counts through active(), because killed tweens and those whose target was destroyed stay in the
// list until update() removes them.
int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->active(); }));
}

}  // namespace dalawa::rt
