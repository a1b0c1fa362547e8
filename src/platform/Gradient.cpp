#include "platform/Gradient.h"

namespace dalawa::rt {

DALAWA_REGISTER(GradientKey)
void GradientKey::reflect(TypeBuilder<GradientKey>& t) {
    t.field("position", &GradientKey::position);
    t.field("color", &GradientKey::color);
}

DALAWA_REGISTER(Gradient)
void Gradient::reflect(TypeBuilder<Gradient>& t) { t.field("colorKeys", &Gradient::colorKeys); }

Color Gradient::evaluate(float t) const {
    if (colorKeys.empty()) return Color::white();
    t = clamp01(t);
    // The nearest key at or before t (the later of equals) and at or after it (the earlier of
    // equals), found without sorting: content may list the keys in any order.
    const GradientKey* lo = nullptr;
    const GradientKey* hi = nullptr;
    for (const GradientKey& k : colorKeys) {
        if (k.position <= t && (!lo || k.position >= lo->position)) lo = &k;
        if (k.position >= t && (!hi || k.position < hi->position)) hi = &k;
    }
    if (!lo) return hi->color;
    if (!hi || hi->position <= lo->position) return lo->color;
    const float f = (t - lo->position) / (hi->position - lo->position);
    const Color& a = lo->color;
    const Color& b = hi->color;
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace dalawa::rt
