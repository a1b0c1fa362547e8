// Interpolation with easing curves. Each returns start + (end - start) * clamp(w, 0, 1), where the
// weight w comes from t by the curve; t itself is not clamped, only the weight.
#pragma once

#include "platform/Math.h"

namespace dalawa {

class ExtendedLerp {
public:
    static rt::Vec3 EaseOut(rt::Vec3 start, rt::Vec3 end, float t);      // w = sin(t * pi / 2)
    static rt::Vec3 EaseIn(rt::Vec3 start, rt::Vec3 end, float t);       // w = 1 - cos(t * pi / 2)
    static rt::Vec3 Smoothstep(rt::Vec3 start, rt::Vec3 end, float t);   // w = t^2 (3 - 2t)
    static rt::Vec4 Smootherstep(rt::Vec4 start, rt::Vec4 end, float t); // w = t^3 ((6t - 15) t + 10)
    static rt::Vec3 Smootherstep(rt::Vec3 start, rt::Vec3 end, float t);
    static float Smoothstep(float start, float end, float t);
    static float Smootherstep(float start, float end, float t);
};

}  // namespace dalawa
