/*
 * Flattens the scene into a list of quads, texts and lines in canvas pixels, and offers what a
 * painter of that list needs beside it. buildDrawList prepares the canvases, gathers button state,
 * then walks the objects in draw order and turns images, labels and line renderers into items,
 * with group alpha and mask already worked in. The helpers in the unnamed namespaces do its
 * geometry. Text measuring and offscreen rendering go through two process-wide callbacks; the
 * caret's place depends on the measurer, so set that before building a list.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

namespace {

// World points to canvas pixels through the main camera, top-left origin.
struct Projection {
    // Held by reference: a Projection must not outlive its camera.
    const Camera& camera;
    Vec2 operator()(Vec2 world) const {
        const Vec3 s = camera.worldToScreen({world.x, world.y, 0});
        // Screen y counts upwards and canvas y downwards: a screen y of 1000 becomes 1080 - 1000 =
        // 80.
        return {s.x, kCanvasHeight - s.y};
    }
};

Color fade(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// False without a RectTransform; out is then left unset, so callers skip the component.
bool rectCorners(const GameObject& g, const Projection& px, Vec2 out[4]) {
    const RectTransform* r = g.rectTransform();
    if (!r) return false;
    Vec2 w[4];  // lower-left, upper-left, upper-right, lower-right
    r->worldCorners(w);
    // World corners start at the lower left and the list's at the top left, hence the shift by
    // one.
    out[0] = px(w[1]);
    out[1] = px(w[2]);
    out[2] = px(w[3]);
    out[3] = px(w[0]);
    return true;
}

// The caret of a focused field after its label's text: a bar the text's colour, one line high, in the
// label's rectangle (text: the label as drawn, corners and font size already scaled).
DrawItem caretAfter(const DrawText& text, const DrawClip& clip) {
    // The caret is placed along the label's own edges, u across and v down, so it turns with a
    // rotated label.
    const Vec2 u = text.corners[1] - text.corners[0], v = text.corners[3] - text.corners[0];
    const float w = u.length(), h = v.length();
    const Vec2 ux = w > 0 ? u / w : Vec2{1, 0};
    const Vec2 vy = h > 0 ? v / h : Vec2{0, 1};
    const float size = text.fontSize;
    const float textWidth = text.text.empty() ? 0 : measureText(text.text, text.font, size, text.plain);
    const float gap = size * 0.04f, barWidth = std::max(2.0f, size * 0.07f), lineHeight = size * 1.2f;
    // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 is the right column
    // and 5 / 3 = 1 the middle row.
    const int align = static_cast<int>(text.align);
    float x = 0;
    switch (align % 3) {
        case 0: x = textWidth + gap; break;
        case 1: x = (w + textWidth) / 2 + gap; break;
        // Right-aligned text ends at the edge itself; the clamp below pulls the bar back inside.
        default: x = w; break;
    }
    // The inner max keeps the upper bound from falling below the lower one in a label narrower
    // than the bar, which std::clamp does not allow.
    x = std::clamp(x, 0.0f, std::max(0.0f, w - barWidth));
    float y = 0;
    switch (align / 3) {
        case 0: y = 0; break;
        case 1: y = (h - lineHeight) / 2; break;
        default: y = h - lineHeight; break;
    }
    // At size 40 the line is 48 high and the bar runs from 4 to 44 within it.
    const float top = y + size * 0.1f, bottom = y + size * 1.1f;
    DrawItem item;
    item.clip = clip;
    item.kind = DrawItem::Kind::Quad;
    const Vec2 o = text.corners[0];
    item.quad.corners[0] = o + ux * x + vy * top;
    item.quad.corners[1] = o + ux * (x + barWidth) + vy * top;
    item.quad.corners[2] = o + ux * (x + barWidth) + vy * bottom;
    item.quad.corners[3] = o + ux * x + vy * bottom;
    item.quad.color = text.color;
    return item;
}

// A pressed button draws itself and what is on it this much smaller about its centre (canvas pixels).
struct Press {
    float scale = 1;
    Vec2 centre;
};

// With scale 0.9 and the centre at x 100, a corner at x 200 moves to 190.
void pressCorners(const Press& press, Vec2 corners[4]) {
    if (press.scale == 1) return;
    for (int i = 0; i < 4; ++i) corners[i] = press.centre + (corners[i] - press.centre) * press.scale;
}

// The group's mask as canvas pixels; false when it hides everything.
bool clipOf(const detail::GroupState& group, const Projection& px, DrawClip& out) {
    if (!group.clipped) return true;
    if (group.clip.width <= 0 || group.clip.height <= 0) return false;
    // The projection flips y, so the rectangle's min lands at the bottom; each axis is sorted
    // again for DrawClip.
    const Vec2 a = px(group.clip.min()), b = px(group.clip.max());
    out = {true, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

}  // namespace

// Cuts the quad at four places each way, held twice: xs and ys in canvas pixels, us and vs as
// fractions of the picture. The same index in both gives a part its place and its piece of
// picture.
std::vector<DrawQuad> nineSlice(const DrawQuad& quad, Vec4 border, float scale) {
    const Sprite* sprite = quad.sprite;
    const Vec2 origin = quad.corners[0];
    const Vec2 u = quad.corners[1] - origin, v = quad.corners[3] - origin;
    const float width = u.length(), height = v.length();
    // Written as !(scale > 0) so that a NaN scale also returns the quad whole.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 || width <= 0 || height <= 0 || !(scale > 0) ||
        border == Vec4{})
        return {quad};
    const float pw = static_cast<float>(sprite->width), ph = static_cast<float>(sprite->height);
    // Borders in picture pixels, kept inside the picture.
    const float bl = std::clamp(border.x, 0.0f, pw), bt = std::clamp(border.y, 0.0f, ph);
    // Left and top take their share first: in a picture 100 wide, borders of 70 and 50 become 70
    // and 30, so the cuts never cross.
    const float br = std::clamp(border.z, 0.0f, pw - bl), bb = std::clamp(border.w, 0.0f, ph - bt);
    // The same borders in canvas pixels, shrunk together when the quad is too small for them.
    float left = bl * scale, right = br * scale, top = bt * scale, bottom = bb * scale;
    // A width of 60 with borders of 40 and 80 gives k = 0.5, so 20 and 40, and the middle column
    // vanishes.
    if (left + right > width) {
        const float k = width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > height) {
        const float k = height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const Vec2 ux = u * (1 / width), vy = v * (1 / height);
    const float xs[4] = {0, left, width - right, width}, ys[4] = {0, top, height - bottom, height};
    // Taken from the borders before shrinking, so a small quad squeezes whole corners instead of
    // cropping them.
    const float us[4] = {0, bl / pw, 1 - br / pw, 1}, vs[4] = {0, bt / ph, 1 - bb / ph, 1};
    std::vector<DrawQuad> parts;
    parts.reserve(9);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Drops parts with no area, from a zero border or a middle that was squeezed out.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            DrawQuad part = quad;
            // Each part must fill its cell; fitting it by proportion would open gaps between the
            // parts.
            part.preserveAspect = false;
            const Vec2 a = origin + ux * xs[col] + vy * ys[row], b = origin + ux * xs[col + 1] + vy * ys[row];
            const Vec2 c = origin + ux * xs[col + 1] + vy * ys[row + 1], d = origin + ux * xs[col] + vy * ys[row + 1];
            part.corners[0] = a;
            part.corners[1] = b;
            part.corners[2] = c;
            part.corners[3] = d;
            part.uv[0] = us[col];
            part.uv[1] = vs[row];
            part.uv[2] = us[col + 1];
            part.uv[3] = vs[row + 1];
            parts.push_back(part);
        }
    }
    return parts;
}

std::size_t firstShownItem(const DrawList& list, Color& canvasColour) {
    canvasColour = list.clear;
    std::size_t first = 0;
    // Runs through the whole list so that the last covering rectangle wins: with covers at 0 and 4
    // it returns 5 and the colour of item 4. The result can equal the item count, when nothing is
    // left to draw.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        // A picture may have see-through pixels even under an opaque tint, so a quad with a sprite
        // never counts as a cover.
        if (item.kind != DrawItem::Kind::Quad || item.clip.on || item.quad.sprite || item.quad.color.a < 1) continue;
        const Vec2* c = item.quad.corners;
        // Upright (top-left, top-right, bottom-right, bottom-left) and over the canvas's edges, give
        // or take a pixel: a stretched rectangle's edges carry rounding, and a sliver it would leave
        // shows its own colour.
        const bool upright = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
        if (!upright || c[0].x > 1 || c[0].y > 1 || c[2].x < kCanvasWidth - 1 || c[2].y < kCanvasHeight - 1) continue;
        canvasColour = item.quad.color;
        first = i + 1;
    }
    return first;
}

DrawList buildDrawList(const Engine& engine) {
    detail::prepareCanvases(engine);
    // A main camera must exist before this call, as the projection and the clear colour both come
    // from it.
    const Camera& camera = *Camera::main(engine);
    const Projection px{camera};
    const float ppu = camera.pixelsPerUnit();

    DrawList list;
    list.clear = camera.backgroundColor;

    // The colour state of each enabled button, by the graphic it tints, and the buttons held down
    // now (usually none, and then nothing below looks for them).
    // The label a caret follows now, if any.
    const InputField* field = engine.events().focusedField();
    // Null matches no label below, so no caret is drawn without a focused field or while its caret
    // is hidden.
    const Text* caretLabel = field && field->caretVisible() ? field->textComponent.get() : nullptr;

    std::unordered_map<const Graphic*, Color> tints;
    std::unordered_map<const GameObject*, const Button*> pressed;
    for (const Button* b : engine.findAllOfType<Button>()) {
        if (!b->enabled() || b->isDestroyed()) continue;
        // Pressing needs an active button, while the tint below asks only that it is enabled.
        if (b->isActiveAndEnabled() && b->isPressed() && b->pressedScale != 1) pressed.emplace(&b->gameObject(), b);
        if (!b->targetGraphic) continue;
        // White is the neutral start; buttons that share a graphic multiply their tints, because
        // try_emplace keeps an entry already there.
        Color& tint = tints.try_emplace(b->targetGraphic.get(), Color::white()).first->second;
        tint = tint * b->stateColor();
    }
    // The outermost pressed button on g or above it: buttons on a pressed button are not pressed apart.
    auto pressOf = [&](const GameObject& g) {
        Press press;
        if (pressed.empty()) return press;
        // Climbs to the root without stopping at the first hit, so a button further out overwrites
        // one nearer.
        for (const Transform* t = &g.transform(); t; t = t->parent()) {
            auto it = pressed.find(&t->gameObject());
            if (it == pressed.end() || !t->gameObject().rectTransform()) continue;
            Vec2 w[4];
            t->gameObject().rectTransform()->worldCorners(w);
            press.centre = px((w[0] + w[2]) * 0.5f);
            // A pressed button never grows or falls below half size: 1.2 is drawn as 1, and 0.3 as
            // 0.5.
            press.scale = std::clamp(it->second->pressedScale, 0.5f, 1.0f);
        }
        return press;
    };

    // Items are appended as objects are visited, so list order is paint order.
    detail::forEachInDrawOrder(engine, [&](GameObject& g, const detail::GroupState& group) {
        if (group.alpha <= 0) return false;  // nothing beneath can show
        DrawClip clip;
        if (!clipOf(group, px, clip)) return false;  // a mask with no room left hides the rest
        const Press press = pressOf(g);
        for (const auto& c : g.components()) {
            if (!c->enabled() || c->isDestroyed()) continue;
            const Component* component = c.get();
            if (const auto* image = typeCast<Image>(component)) {
                DrawItem item;
                item.clip = clip;
                item.kind = DrawItem::Kind::Quad;
                if (!rectCorners(g, px, item.quad.corners)) continue;
                pressCorners(press, item.quad.corners);
                Color color = fade(image->color, group.alpha);
                // Tints are looked up for images alone; a Text set as a button's target keeps its
                // own colour.
                if (auto t = tints.find(image); t != tints.end()) color = color * t->second;
                if (color.a <= 0) continue;
                item.quad.color = color;
                item.quad.sprite = image->sprite;
                item.quad.preserveAspect = image->preserveAspect;
                if (image->sprite && image->sliceBorder != Vec4{}) {
                    // The border scales with its object, as a label does.
                    const float scale = g.transform().worldMatrix().applyVector({0, 1}).length() * ppu;
                    // The corners are already shrunk by the press, so the border takes press.scale
                    // too and keeps its proportion. A sliceScale of 2, object scale of 0.5 and
                    // press of 0.9 give 0.9 canvas pixels per picture pixel.
                    for (const DrawQuad& part : nineSlice(item.quad, image->sliceBorder, image->sliceScale * scale * press.scale)) {
                        DrawItem piece = item;
                        piece.quad = part;
                        list.items.push_back(std::move(piece));
                    }
                    // The parts replace the whole quad, which must not be added as well.
                    continue;
                }
                list.items.push_back(std::move(item));
            } else if (const auto* text = typeCast<Text>(component)) {
                const bool caret = text == caretLabel;
                // An empty label is kept only for the caret, so a focused empty field still shows
                // its bar.
                if (text->text().empty() && !caret) continue;
                DrawItem item;
                item.clip = clip;
                item.kind = DrawItem::Kind::Text;
                if (!rectCorners(g, px, item.text.corners)) continue;
                pressCorners(press, item.text.corners);
                const Color color = fade(text->color, group.alpha);
                if (color.a <= 0) continue;
                // The label scales with its object (a button that grows grows its label).
                const float scale = g.transform().worldMatrix().applyVector({0, 1}).length() * ppu;
                item.text.text = text->text();
                item.text.font = text->font;
                // A font size of 0.5 on an object scaled by 2, at 100 pixels per unit, gives 100,
                // and 90 under a press of 0.9.
                item.text.fontSize = text->fontSize * scale * press.scale;
                item.text.color = color;
                item.text.align = text->alignment;
                item.text.wrap = text->wrap;
                item.text.plain = text->plainText;
                if (caret) {
                    // Built before the item is moved into the list, since it reads the text and
                    // corners; added after it, so the bar lies on top.
                    DrawItem bar = caretAfter(item.text, clip);
                    if (!text->text().empty()) list.items.push_back(std::move(item));
                    list.items.push_back(std::move(bar));
                    continue;
                }
                list.items.push_back(std::move(item));
            } else if (const auto* line = typeCast<LineRenderer>(component)) {
                if (line->positions.size() < 2) continue;
                // A copy, because the keys are faded below and the component's own gradient must
                // stay as it is.
                Gradient gradient = line->colorGradient;
                // Without a colour key nothing would count as visible, so such a line is drawn
                // white.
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
                // Widths are in world units, so the object's scale does not change them, unlike a
                // label's font size.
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
// A static inside the function is built on first use, so a setter may run even during static
// initialisation elsewhere.
OffscreenRenderer& installedRenderer() {
    static OffscreenRenderer renderer;
    return renderer;
}
}  // namespace

// Replaces the renderer set before; an empty function removes it, and renderOffscreen then fails
// with its error.
void setOffscreenRenderer(OffscreenRenderer r) { installedRenderer() = std::move(r); }

namespace {
TextMeasurer& installedMeasurer() {
    static TextMeasurer measurer;
    return measurer;
}
}  // namespace

void setTextMeasurer(TextMeasurer m) { installedMeasurer() = std::move(m); }

float measureText(const std::string& text, const Font* font, float fontSize, bool plain) {
    if (const TextMeasurer& m = installedMeasurer()) return m(text, font, fontSize, plain);
    // Ten characters at size 36 are taken as 180 wide.
    return 0.5f * fontSize * static_cast<float>(utf8::length(text));
}

float fittingFontSize(const std::string& text, const Font* font, float maxSize, float width, bool plain) {
    const float measured = measureText(text, font, maxSize, plain);
    // Also catches text that measures zero, which would otherwise be a division by zero below.
    if (measured <= width || measured <= 0) return maxSize;
    // Glyph widths scale with the size, so one step lands on the fitting size (a hair under it).
    return maxSize * width / measured * 0.98f;
}

bool renderOffscreen(const DrawList& list, const std::string& pngFile, std::string& error, int width, int height) {
    const OffscreenRenderer& r = installedRenderer();
    if (!r) {
        error = "no offscreen renderer is installed";
        return false;
    }
    // Size, file and list are passed on unchecked, and setting error on a failed drawing is up to
    // the renderer.
    return r(list, pngFile, error, width, height);
}

}  // namespace dalawa::rt
