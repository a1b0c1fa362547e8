#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace dalawa::rt {

namespace {

// World points to canvas pixels through the main camera, top-left origin.
struct Projection {
    const Camera& camera;
    Vec2 operator()(Vec2 world) const {
        const Vec3 s = camera.worldToScreen({world.x, world.y, 0});
        return {s.x, kCanvasHeight - s.y};
    }
};

Color fade(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

bool rectCorners(const GameObject& g, const Projection& px, Vec2 out[4]) {
    const RectTransform* r = g.rectTransform();
    if (!r) return false;
    Vec2 w[4];  // lower-left, upper-left, upper-right, lower-right
    r->worldCorners(w);
    out[0] = px(w[1]);
    out[1] = px(w[2]);
    out[2] = px(w[3]);
    out[3] = px(w[0]);
    return true;
}

// The group's mask as canvas pixels; false when it hides everything.
bool clipOf(const detail::GroupState& group, const Projection& px, DrawClip& out) {
    if (!group.clipped) return true;
    if (group.clip.width <= 0 || group.clip.height <= 0) return false;
    const Vec2 a = px(group.clip.min()), b = px(group.clip.max());
    out = {true, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

}  // namespace

DrawList buildDrawList(const Engine& engine) {
    detail::prepareCanvases(engine);
    const Camera& camera = *Camera::main(engine);
    const Projection px{camera};
    const float ppu = camera.pixelsPerUnit();

    DrawList list;
    list.clear = camera.backgroundColor;

    // The colour state of each enabled button, by the graphic it tints.
    std::unordered_map<const Graphic*, Color> tints;
    for (const Button* b : engine.findAllOfType<Button>()) {
        if (!b->enabled() || b->isDestroyed() || !b->targetGraphic) continue;
        Color& tint = tints.try_emplace(b->targetGraphic.get(), Color::white()).first->second;
        tint = tint * b->stateColor();
    }

    detail::forEachInDrawOrder(engine, [&](GameObject& g, const detail::GroupState& group) {
        if (group.alpha <= 0) return false;  // nothing beneath can show
        DrawClip clip;
        if (!clipOf(group, px, clip)) return false;  // a mask with no room left hides the rest
        for (const auto& c : g.components()) {
            if (!c->enabled() || c->isDestroyed()) continue;
            const Component* component = c.get();
            if (const auto* image = typeCast<Image>(component)) {
                DrawItem item;
                item.clip = clip;
                item.kind = DrawItem::Kind::Quad;
                if (!rectCorners(g, px, item.quad.corners)) continue;
                Color color = fade(image->color, group.alpha);
                if (auto t = tints.find(image); t != tints.end()) color = color * t->second;
                if (color.a <= 0) continue;
                item.quad.color = color;
                item.quad.sprite = image->sprite;
                item.quad.preserveAspect = image->preserveAspect;
                list.items.push_back(std::move(item));
            } else if (const auto* text = typeCast<Text>(component)) {
                if (text->text().empty()) continue;
                DrawItem item;
                item.clip = clip;
                item.kind = DrawItem::Kind::Text;
                if (!rectCorners(g, px, item.text.corners)) continue;
                const Color color = fade(text->color, group.alpha);
                if (color.a <= 0) continue;
                // The label scales with its object (a button that grows grows its label).
                const float scale = g.transform().worldMatrix().applyVector({0, 1}).length() * ppu;
                item.text.text = text->text();
                item.text.font = text->font;
                item.text.fontSize = text->fontSize * scale;
                item.text.color = color;
                item.text.align = text->alignment;
                item.text.wrap = text->wrap;
                list.items.push_back(std::move(item));
            } else if (const auto* line = typeCast<LineRenderer>(component)) {
                if (line->positions.size() < 2) continue;
                Gradient gradient = line->colorGradient;
                if (gradient.colorKeys.empty()) gradient.colorKeys.push_back({0, Color::white()});
                bool visible = false;
                for (GradientKey& k : gradient.colorKeys) {
                    k.color = fade(k.color, group.alpha);
                    visible = visible || k.color.a > 0;
                }
                if (!visible) continue;
                DrawItem item;
                item.clip = clip;
                item.kind = DrawItem::Kind::Line;
                item.line.points.reserve(line->positions.size());
                for (const Vec3& p : line->positions)
                    item.line.points.push_back(px(line->useWorldSpace ? p.xy() : g.transform().transformPoint(p.xy())));
                item.line.startWidth = line->startWidth * ppu;
                item.line.endWidth = line->endWidth * ppu;
                item.line.gradient = std::move(gradient);
                list.items.push_back(std::move(item));
            }
        }
        return true;
    });
    return list;
}

namespace {
OffscreenRenderer& installedRenderer() {
    static OffscreenRenderer renderer;
    return renderer;
}
}  // namespace

void setOffscreenRenderer(OffscreenRenderer r) { installedRenderer() = std::move(r); }

bool renderOffscreen(const DrawList& list, const std::string& pngFile, std::string& error) {
    const OffscreenRenderer& r = installedRenderer();
    if (!r) {
        error = "no offscreen renderer is installed";
        return false;
    }
    return r(list, pngFile, error);
}

}  // namespace dalawa::rt
