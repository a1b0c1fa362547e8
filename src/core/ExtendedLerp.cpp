/*
 * Blends a start value towards an end value along a curve: each public method turns t into a
 * weight, and the lerp helpers clamp it and apply it to each component.
 */
#include "core/ExtendedLerp.h"

#include <cmath>

namespace dalawa {
namespace {

float smoothstepWeight(float t) { return t * t * (3 - 2 * t); }
// At t = 0.5 this is 0.125 * ((3 - 15) * 0.5 + 10) = 0.5.
float smootherstepWeight(float t) { return t * t * t * ((6 * t - 15) * t + 10); }

float lerp(float a, float b, float w) { return a + (b - a) * rt::clamp01(w); }
rt::Vec3 lerp(rt::Vec3 a, rt::Vec3 b, float w) { return {lerp(a.x, b.x, w), lerp(a.y, b.y, w), lerp(a.z, b.z, w)}; }

}  // namespace

// Meant for t from 0 to 1: at t = 2 the sine is about 0, back at the start.
rt::Vec3 ExtendedLerp::EaseOut(rt::Vec3 s, rt::Vec3 e, float t) { return lerp(s, e, std::sin(t * rt::kPi * 0.5f)); }
rt::Vec3 ExtendedLerp::EaseIn(rt::Vec3 s, rt::Vec3 e, float t) { return lerp(s, e, 1.0f - std::cos(t * rt::kPi * 0.5f)); }
rt::Vec3 ExtendedLerp::Smoothstep(rt::Vec3 s, rt::Vec3 e, float t) { return lerp(s, e, smoothstepWeight(t)); }
rt::Vec3 ExtendedLerp::Smootherstep(rt::Vec3 s, rt::Vec3 e, float t) { return lerp(s, e, smootherstepWeight(t)); }

rt::Vec4 ExtendedLerp::Smootherstep(rt::Vec4 s, rt::Vec4 e, float t) {
    const float w = smootherstepWeight(t);
    return {lerp(s.x, e.x, w), lerp(s.y, e.y, w), lerp(s.z, e.z, w), lerp(s.w, e.w, w)};
}

float ExtendedLerp::Smoothstep(float s, float e, float t) { return lerp(s, e, smoothstepWeight(t)); }
float ExtendedLerp::Smootherstep(float s, float e, float t) { return lerp(s, e, smootherstepWeight(t)); }

}  // namespace dalawa
