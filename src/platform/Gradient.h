// A colour that varies along 0..1 (a line's length): colour keys at positions, linear between them.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Reflect.h"

namespace dalawa::rt {

struct GradientKey {
    DALAWA_PLAIN(GradientKey)
    float position = 0;  // 0 (start) to 1 (end)
    Color color = Color::white();
    bool operator==(const GradientKey&) const = default;
};

// Content writes it as {"colorKeys": [{"position": 0, "color": "#FF0000"}, ...]}.
struct Gradient {
    DALAWA_PLAIN(Gradient)
    std::vector<GradientKey> colorKeys;  // any order

    // Two keys: from at 0, to at 1.
    static Gradient twoColors(Color from, Color to) { return {{{0, from}, {1, to}}}; }

    // The colour at t (clamped to 0..1): a key's colour at its position, each channel (alpha too)
    // linear between the neighbouring keys, the nearest key's colour before the first key and after
    // the last. Of keys at the same position the later one in the list holds from there on (a sharp
    // step). White without keys.
    Color evaluate(float t) const;
    bool operator==(const Gradient&) const = default;
};

}  // namespace dalawa::rt
