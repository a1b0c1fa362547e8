// Tweens on the virtual clock: ends, kills, snapping, shakes, lost targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../Frame.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

using namespace dalawa::rt;

namespace {

using dalawa::testing::kFrame;

// Drives tweens by moving each engine's virtual clock forward with advance or step, then checks
// the values they wrote to transforms, rects and callbacks. A tween is started through the
// engine's tweens(), and the handle it returns tells whether it still runs. Tests share no state:
// those that need a clock build their own Engine, and the shake test builds a fresh one for every
// run it compares. End values are compared exactly, while values on the way get a tolerance or a
// range.
TEST(Tween, KillAllLeavesTheValueMidWayAndSkipsOnComplete) {
    Engine e;
    Transform& t = e.createObject("Banner").transform();
    bool completed = false;
    Tween tw = e.tweens().localMoveY(t, 100, 1.0f).setEase(Ease::Linear).onComplete([&] { completed = true; });
    e.advance(0.5);
    const float mid = t.localPosition().y;
    EXPECT_NEAR(mid, 50, 0.01);
    EXPECT_EQ(e.tweens().activeCount(), 1);

    e.tweens().killAll();
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(e.tweens().activeCount(), 0);
    e.advance(1.0);
    // Exact equality holds because a killed tween must not write again, neither its end value of
    // 100 nor a later step.
    EXPECT_EQ(t.localPosition().y, mid);
    EXPECT_FALSE(completed);

    // A single kill behaves the same; the other tween goes on to its end.
    Transform& other = e.createObject("Other").transform();
    // This one starts from about 50, where the killed tween left the banner, so it has a real
    // distance to cover.
    Tween a = e.tweens().localMoveY(t, 0, 1.0f);
    e.tweens().localMoveY(other, 10, 0.5f);
    e.advance(0.25);
    a.kill();
    const float killedAt = t.localPosition().y;
    e.advance(1.0);
    EXPECT_EQ(t.localPosition().y, killedAt);
    // 0.25 s before the kill and 1.0 s after it exceed this tween's 0.5 s.
    EXPECT_EQ(other.localPosition().y, 10);
}

TEST(Tween, SnappingGivesWholeUnitsOnTheAnchoredPosition) {
    Engine e;
    GameObject& canvas = e.createObject("Canvas", nullptr, true);
    GameObject& banner = e.createObject("Banner", &canvas.transform(), true);
    RectTransform& r = *banner.rectTransform();
    // The fractional x shows that snapping a y move leaves x alone: a rounded x would be 3.
    r.anchoredPosition = {3.25f, -400.0f};
    e.tweens().localMoveY(r, 157, 1.0f, true);
    for (int frame = 0; frame < 60; ++frame) {
        e.step(kFrame);
        EXPECT_EQ(r.anchoredPosition.y, std::round(r.anchoredPosition.y)) << "frame " << frame;
        EXPECT_EQ(r.anchoredPosition.x, 3.25f);
    }
    EXPECT_EQ(r.anchoredPosition.y, 157);

    // The same move unsnapped passes fractional values, so the check above means something.
    r.anchoredPosition.y = -400;
    // Putting y back to -400 first matters: from 157 to 157 there would be no fractions to find.
    e.tweens().localMoveY(r, 157, 1.0f);
    bool fractional = false;
    for (int frame = 0; frame < 60; ++frame) {
        e.step(kFrame);
        fractional = fractional || r.anchoredPosition.y != std::round(r.anchoredPosition.y);
    }
    EXPECT_TRUE(fractional);
}

TEST(Tween, MovesReachTheirEndExactlyAtTheDuration) {
    Engine e;
    Transform& t = e.createObject("Card").transform();
    // Start and end are decimals that floats cannot hold exactly, so adding up steps could miss
    // the end by a rounding error. The exact checks below demand the end value itself.
    t.setLocalPosition({0.2f, 0.1f, 0});
    const Vec3 to{0.1f, 0.3f, 0.7f};
    int completed = 0;
    e.tweens().localMove(t, to, 0.5f).onComplete([&] { ++completed; });
    Tween grow = e.tweens().scaleTo(t, {1.3f, 1.3f, 1}, 0.5f).setEase(Ease::OutBack);
    Tween turn = e.tweens().rotateTo(t, {0, 0, 33.3f}, 0.5f).setEase(Ease::InOutQuad);
    float last = 0;
    Tween value = e.tweens().floatTo([&](float v) { last = v; }, 2.0f, 0.7f, 0.5f).setEase(Ease::Linear);
    // Frames 1 to 29, one short of the duration, so every tween must still be on its way.
    for (int frame = 1; frame < 30; ++frame) e.step(kFrame);
    EXPECT_NE(t.localPosition(), to);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(grow.isActive());

    e.step(kFrame);  // 30 frames = 0.5 s
    EXPECT_EQ(t.localPosition(), to);
    EXPECT_EQ(t.localScale(), (Vec3{1.3f, 1.3f, 1}));
    EXPECT_EQ(t.localEulerAngles(), (Vec3{0, 0, 33.3f}));
    EXPECT_EQ(last, 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(grow.isActive() || turn.isActive() || value.isActive());
    EXPECT_EQ(e.tweens().activeCount(), 0);
    // More time after the end must not call onComplete again.
    e.advance(0.5);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, EaseCurves) {
    // Worked values at one half: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and OutBack gives 1 - 2.70158
    // * 0.125 + 1.70158 * 0.25 = 1.0876975, past the end before it settles back to 1.
    const struct {
        Ease ease;
        float half;
    } cases[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f}, {Ease::OutBack, 1.0876975f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0.5f), c.half) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 1), 1) << static_cast<int>(c.ease);
    }
    // At one half InOutQuad equals Linear, so a quarter tells them apart: 2 * 0.25 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(applyEase(Ease::InOutQuad, 0.25f), 0.125f);
}

// The y offsets of a star's shake, one per frame.
std::vector<float> shakeOffsets(std::uint64_t seed, Vec2 start, bool& endedAtStart) {
    EngineConfig config;
    config.seed = seed;
    Engine e(config);
    GameObject& canvas = e.createObject("Canvas", nullptr, true);
    RectTransform& star = *e.createObject("Star", &canvas.transform(), true).rectTransform();
    star.anchoredPosition = start;
    Tween shake = e.tweens().shakePosition(star, 0.7f, {0, 20, 0}, 5, 1, false, true);
    std::vector<float> offsets;
    // 42 frames of 1/60 s make up the shake's 0.7 s, so the last offset is taken at its end.
    for (int frame = 0; frame < 42; ++frame) {
        e.step(kFrame);
        EXPECT_EQ(star.anchoredPosition.x, start.x);  // no horizontal strength
        offsets.push_back(star.anchoredPosition.y - start.y);
    }
    // True only if the star is back exactly where it began and the tween has ended.
    endedAtStart = star.anchoredPosition == start && !shake.isActive();
    return offsets;
}

TEST(Tween, ShakeEndsAtTheStartAndRepeatsWithTheSeed) {
    bool ended = false;
    const Vec2 start{12.5f, -40.25f};
    const std::vector<float> a = shakeOffsets(7, start, ended);
    EXPECT_TRUE(ended);
    float firstHalf = 0, secondHalf = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The small margin covers rounding when the start is subtracted from the position.
        EXPECT_LE(std::fabs(a[i]), 20.0f + 1e-3f) << i;
        (i < a.size() / 2 ? firstHalf : secondHalf) = std::max(i < a.size() / 2 ? firstHalf : secondHalf, std::fabs(a[i]));
    }
    EXPECT_GT(firstHalf, 10.0f);         // it does shake along y
    EXPECT_LT(secondHalf, firstHalf);    // and fades out

    bool again = false;
    // The whole series must match exactly, frame by frame, so the shake may draw its randomness
    // only from the engine's seed.
    EXPECT_EQ(shakeOffsets(7, start, again), a);
    EXPECT_NE(shakeOffsets(8, start, again), a);
}

TEST(Tween, ShakeSnappingAndAPlainTransform) {
    Engine e;
    Transform& t = e.createObject("Thing").transform();
    t.setLocalPosition({1.5f, 2.25f, 0});
    e.tweens().shakePosition(t, 0.5f, {30, 30, 0}, 10, 90, true, false);
    // Stops one frame before the end, since the whole-unit rule holds only while the shake runs.
    for (int frame = 0; frame < 29; ++frame) {
        e.step(kFrame);
        const Vec3 p = t.localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    e.step(kFrame);
    // The start is restored unsnapped; rounding it would give 2 and 2.
    EXPECT_EQ(t.localPosition(), (Vec3{1.5f, 2.25f, 0}));
}

TEST(Tween, DestroyedTargetEndsTheTweenQuietly) {
    Engine e;
    GameObject& o = e.createObject("Star");
    bool completed = false;
    Tween tw = e.tweens().shakePosition(o.transform(), 1.0f, {10, 10, 0}).onComplete([&] { completed = true; });
    Tween move = e.tweens().localMoveY(o.transform(), 50, 0.2f);
    // Both tweens are still running here, as the shorter one lasts 0.2 s.
    e.advance(0.1);
    e.destroy(o);
    e.step(kFrame);  // the object is freed at the end of this frame
    EXPECT_FALSE(tw.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_EQ(e.tweens().activeCount(), 0);
    // Runs past the shake's full 1.0 s, when onComplete would have been due.
    e.advance(1.5);
    EXPECT_FALSE(completed);
}

TEST(Tween, OnCompleteMayStartTheNextTween) {
    Engine e;
    Transform& t = e.createObject("Banner").transform();
    // The callback adds a tween while the first is just finishing, so the set of tweens must bear
    // growing at that moment.
    e.tweens().localMoveY(t, 10, 0.25f).onComplete([&] { e.tweens().localMoveY(t, 0, 0.25f).setEase(Ease::Linear); });
    e.advance(0.25);
    EXPECT_EQ(t.localPosition().y, 10);
    // The one active tween is the second; it has not moved the banner yet, so y is still 10.
    EXPECT_EQ(e.tweens().activeCount(), 1);
    e.advance(0.25 + kFrame);  // the second tween starts in the frame after the first ends
    EXPECT_EQ(t.localPosition().y, 0);
    EXPECT_EQ(e.tweens().activeCount(), 0);
}

}  // namespace
