/*
 * Draws a DrawList with an SDL renderer, scaled and centred into the output with bars around it.
 * Painter::draw fits the Letterbox, clears to the starting colour, then takes the items in order,
 * sets their clip and sends quads and texts through geometry, while lines build their own
 * triangles. Pictures and rendered labels are kept as textures between frames and stamped with
 * frame_ when used. The caches are trimmed after the items are drawn, so a texture is not dropped
 * in the frame that uses it.
 */
#include "platform/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"

namespace dalawa::sdl::detail {

namespace {

// Text textures not drawn for this many drawn frames go once the cache holds more than kTextKeep.
constexpr long kTextIdleFrames = 60;
// Up to this many labels stay however long ago they were drawn.
constexpr std::size_t kTextKeep = 64;
// Beyond this many the idle time is no longer granted: labels not drawn in the current frame go.
constexpr std::size_t kTextMax = 1024;
// Decoded pictures not drawn for this many drawn frames go once all of them hold more than this
// many bytes: the pictures of screens left behind are let go (and decoded again if a screen comes
// back), so that memory after many lessons stays what one lesson needs.
constexpr long kPictureIdleFrames = 120;
// 12 MiB. At 4 bytes a pixel a 1920 x 1080 picture takes about 8.3 million bytes, so one fits and
// two do not.
constexpr std::size_t kPictureBudget = std::size_t{12} << 20;
// The most a line's half width is stretched at a corner; without a limit a sharp turn would grow a
// long spike.
constexpr float kMiterLimit = 4;

// Adding a half rounds to the nearest step instead of down: 0.5 becomes 128.
std::uint8_t byteOf(float v) { return static_cast<std::uint8_t>(rt::clamp01(v) * 255.0f + 0.5f); }
SDL_Color toSdl(const rt::Color& c) { return {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)}; }

bool sameCorners(const rt::Vec2 a[4], const rt::Vec2 b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

bool sameItem(const rt::DrawItem& a, const rt::DrawItem& b) {
    if (a.kind != b.kind || !(a.clip == b.clip)) return false;
    switch (a.kind) {
    case rt::DrawItem::Kind::Quad:
        return sameCorners(a.quad.corners, b.quad.corners) && a.quad.color == b.quad.color &&
               a.quad.sprite == b.quad.sprite && a.quad.preserveAspect == b.quad.preserveAspect &&
               std::equal(a.quad.uv, a.quad.uv + 4, b.quad.uv);
    case rt::DrawItem::Kind::Text:
        return sameCorners(a.text.corners, b.text.corners) && a.text.font == b.text.font &&
               a.text.fontSize == b.text.fontSize && a.text.color == b.text.color && a.text.align == b.text.align &&
               a.text.wrap == b.text.wrap && a.text.text == b.text.text;
    case rt::DrawItem::Kind::Line:
        return a.line.points == b.line.points && a.line.startWidth == b.line.startWidth &&
               a.line.endWidth == b.line.endWidth && a.line.gradient == b.line.gradient;
    }
    // Reached just for a kind outside the three; counting it as different means it is drawn again
    // rather than skipped.
    return false;
}

// 0 top, 1 middle, 2 bottom.
int vertical(rt::TextAlign a) {
    switch (a) {
    case rt::TextAlign::UpperLeft:
    case rt::TextAlign::UpperCenter:
    case rt::TextAlign::UpperRight: return 0;
    case rt::TextAlign::LowerLeft:
    case rt::TextAlign::LowerCenter:
    case rt::TextAlign::LowerRight: return 2;
    default: return 1;
    }
}

// A length in output pixels as a text box side: at least 1, at most kMaxTextPixels (NaN gives 1).
int outputPixels(float v) {
    if (!(v >= 1)) return 1;
    return v >= kMaxTextPixels ? kMaxTextPixels : static_cast<int>(std::floor(v));
}

// Where a piece of length size starts within room: for 40 in 100 it is 0, 30 or 60. A piece longer
// than the room gives a negative start when centred or at the end, so it sticks out instead of
// shrinking.
float along(float room, float size, int where) { return where == 0 ? 0 : where == 1 ? (room - size) / 2 : room - size; }

// One u, v pair a corner: top left, top right, bottom right, bottom left, the order in which quads
// list their corners.
constexpr float kFullUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};

}  // namespace

Letterbox Letterbox::fit(int w, int h) {
    Letterbox b;
    if (w <= 0 || h <= 0) return b;
    // The smaller ratio lets the whole canvas fit. For 1024 x 768 it is 1024 / 1920 = 0.533, the
    // picture is 576 high and offsetY is 96.
    b.scale = std::min(w / rt::kCanvasWidth, h / rt::kCanvasHeight);
    b.offsetX = (w - rt::kCanvasWidth * b.scale) / 2;
    b.offsetY = (h - rt::kCanvasHeight * b.scale) / 2;
    return b;
}

// The way back from output pixels, with y still counted downwards. The canvas edges themselves
// count as inside; the point is written even when the answer is false, and windowToCanvas relies
// on that.
bool Letterbox::toCanvas(float x, float y, rt::Vec2& canvas) const {
    canvas = {(x - offsetX) / scale, (y - offsetY) / scale};
    return canvas.x >= 0 && canvas.x <= rt::kCanvasWidth && canvas.y >= 0 && canvas.y <= rt::kCanvasHeight;
}

bool Letterbox::clipRect(const rt::DrawClip& clip, SDL_Rect& out) const {
    const SDL_Rect canvas = canvasRect();
    if (!clip.on) {
        out = canvas;
        return true;
    }
    // Both edges are rounded and the size is their difference, so two clips that share an edge
    // meet on the same pixel. Rounding the width by itself could leave a gap or an overlap.
    const SDL_FPoint a = toOutput({clip.left, clip.top}), b = toOutput({clip.right, clip.bottom});
    const int x = static_cast<int>(std::lround(a.x)), y = static_cast<int>(std::lround(a.y));
    const SDL_Rect r{x, y, static_cast<int>(std::lround(b.x)) - x, static_cast<int>(std::lround(b.y)) - y};
    // Cut to the canvas so that an item cannot paint on the bars. False means an empty rectangle,
    // and draw then skips the item.
    return SDL_IntersectRect(&r, &canvas, &out) == SDL_TRUE;
}

SDL_Rect Letterbox::canvasRect() const {
    const int x = static_cast<int>(std::lround(offsetX)), y = static_cast<int>(std::lround(offsetY));
    // In a 1366 x 768 window the scale is 0.7111 and offsetX 0.33; the right edge at 1365.67
    // rounds to 1366, so the canvas fills the window. The rounded width alone would be 1365 and
    // leave a column bare.
    return {x, y, static_cast<int>(std::lround(offsetX + rt::kCanvasWidth * scale)) - x,
            static_cast<int>(std::lround(offsetY + rt::kCanvasHeight * scale)) - y};
}

// Items are compared by position, because their order decides what covers what: the same items in
// another order make a different list.
bool sameDrawList(const rt::DrawList& a, const rt::DrawList& b) {
    if (!(a.clear == b.clear) || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!sameItem(a.items[i], b.items[i])) return false;
    return true;
}

Painter::Painter(SDL_Renderer* renderer, std::string defaultFontPath)
    : renderer_(renderer), fonts_(std::move(defaultFontPath)) {}

// The renderer is borrowed and is not destroyed here. It has to outlive the painter, since
// destroying a renderer frees its textures and these calls would then use freed ones.
Painter::~Painter() {
    for (auto& [sprite, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void Painter::draw(const rt::DrawList& list, int outputWidth, int outputHeight) {
    box_ = Letterbox::fit(outputWidth, outputHeight);
    // Advanced before any item is drawn, so what this frame uses has age 0 when the caches are
    // trimmed.
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The screen's background is the colour the canvas starts from: a clear, not a pass per
    // full-canvas rectangle (what a software GL, a browser's without a GPU, spends its frame on).
    rt::Color start;
    const std::size_t first = rt::firstShownItem(list, start);
    const SDL_Color fill = toSdl(start);
    const SDL_Rect canvas = box_.canvasRect();
    // When the canvas covers the whole output there are no bars, and the clear alone lays down the
    // background; otherwise the bars are cleared first and the canvas is filled on top.
    if (canvas.x <= 0 && canvas.y <= 0 && canvas.x + canvas.w >= outputWidth && canvas.y + canvas.h >= outputHeight) {
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &canvas);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox's bars
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &canvas);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
        SDL_RenderFillRect(renderer_, &canvas);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The clip the renderer has now, as both branches above left it. Remembering it spares a state
    // change for neighbouring items with the same clip.
    SDL_Rect clipped = canvas;
    for (std::size_t i = first; i < list.items.size(); ++i) {
        const rt::DrawItem& item = list.items[i];
        SDL_Rect want;
        if (!box_.clipRect(item.clip, want)) continue;  // masked out entirely
        if (!SDL_RectEquals(&want, &clipped)) {
            SDL_RenderSetClipRect(renderer_, &want);
            clipped = want;
        }
        switch (item.kind) {
        case rt::DrawItem::Kind::Quad: drawQuad(item.quad); break;
        case rt::DrawItem::Kind::Text: drawText(item.text); break;
        case rt::DrawItem::Kind::Line: drawLine(item.line); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    evictTexts();
    evictPictures();
}

// Draws one quad given in canvas units, filled with color or with the texture tinted by it.
// Upright quads become a rectangle copy or fill, others two triangles.
void Painter::geometry(SDL_Texture* texture, const rt::Vec2 corners[4], SDL_Color color, const float uv[8]) {
    // Exact comparison on purpose: a quad tilted ever so slightly is not a rectangle and goes to
    // the triangles. Mirrored quads fail the last two tests and go there too.
    const bool upright = corners[0].y == corners[1].y && corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
                         corners[3].x == corners[0].x && corners[0].x < corners[1].x && corners[0].y < corners[3].y;
    // The part of the texture is a rectangle when its coordinates follow the corners' order.
    const bool uvRect = uv[1] == uv[3] && uv[2] == uv[4] && uv[5] == uv[7] && uv[6] == uv[0];
    if (upright && uvRect) {
        // Most quads are upright: a plain copy gives the same pixels and is much cheaper than
        // triangles for the software renderer.
        const SDL_FPoint a = box_.toOutput(corners[0]), b = box_.toOutput(corners[2]);
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        // The pointer comparison is a shortcut for the common table; other arrays are judged by
        // their first and third corner, which is enough once uvRect holds.
        const bool whole = uv == kFullUv || (uv[0] == 0 && uv[1] == 0 && uv[4] == 1 && uv[5] == 1);
        if (!whole) {
            // A piece of a picture (nine-slice) meets its neighbours on whole pixels, so no seam shows.
            const float x0 = std::round(a.x), y0 = std::round(a.y);
            dst = {x0, y0, std::round(b.x) - x0, std::round(b.y) - y0};
        }
        if (texture) {
            // The tint stays on the texture after the copy, and cached textures are shared between
            // items, so it is set again for each draw.
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            if (whole) {
                SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            } else {
                int tw = 0, th = 0;
                SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
                // Fractions to texture pixels: 0.25 to 0.5 of a 200 pixel wide picture gives x 50
                // and width 50.
                const SDL_Rect src{static_cast<int>(std::lround(uv[0] * tw)), static_cast<int>(std::lround(uv[1] * th)),
                                   static_cast<int>(std::lround((uv[4] - uv[0]) * tw)),
                                   static_cast<int>(std::lround((uv[5] - uv[1]) * th))};
                SDL_RenderCopyF(renderer_, texture, &src, &dst);
            }
        } else {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer_, &dst);
        }
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = box_.toOutput(corners[i]);
        v[i].color = color;
        v[i].tex_coord = {uv[2 * i], uv[2 * i + 1]};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

// Finds or loads the texture of a sprite. The cache is keyed by the sprite's address, so the path
// is compared as well. A failed load is kept as an entry without a texture: the caller has to
// check for that, and the file is not opened again for each frame.
const Painter::Picture& Painter::picture(const rt::Sprite& sprite) {
    auto it = pictures_.find(&sprite);
    if (it != pictures_.end() && it->second.path == sprite.path) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    if (it != pictures_.end()) {
        // Another sprite now lives at this address.
        forget(it->second);
        pictures_.erase(it);
    }
    Picture p;
    p.path = sprite.path;
    p.lastUsed = frame_;
    const std::string name = sprite.path.empty() ? sprite.id : sprite.path;
    if (sprite.path.empty()) {
        // insert reports whether the name is new, so a bad picture is logged once and not in each
        // frame.
        if (badPictures_.insert(name).second)
            rt::log::error("Picture " + sprite.id + " has no file; drawing a placeholder");
    } else {
        p.texture = IMG_LoadTexture(renderer_, sprite.path.c_str());
        if (!p.texture) {
            if (badPictures_.insert(name).second)
                rt::log::error("Picture " + sprite.path + " cannot be loaded (" + IMG_GetError() + "); drawing a placeholder");
        } else {
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
            SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
            // Has to match what forget takes off again; width and height must be set before and
            // stay unchanged while the entry lives.
            pictureBytes_ += pictureSize(p);
        }
    }
    return pictures_.emplace(&sprite, std::move(p)).first->second;
}

void Painter::drawQuad(const rt::DrawQuad& q) {
    SDL_Color color = toSdl(q.color);
    // Checked before the picture is looked up: a fully transparent quad neither loads its file nor
    // keeps it from being evicted.
    if (color.a == 0) return;
    if (!q.sprite) {
        geometry(nullptr, q.corners, color, kFullUv);
        return;
    }
    const Picture& p = picture(*q.sprite);
    if (!p.texture) {
        // The placeholder is plain magenta with the quad's own alpha, so it fades along with the
        // screen.
        geometry(nullptr, q.corners, SDL_Color{255, 0, 255, color.a}, kFullUv);
        return;
    }
    if (q.uv[0] != 0 || q.uv[1] != 0 || q.uv[2] != 1 || q.uv[3] != 1) {
        // A part of the picture (a nine-slice piece) fills its quad.
        const float uv[8] = {q.uv[0], q.uv[1], q.uv[2], q.uv[1], q.uv[2], q.uv[3], q.uv[0], q.uv[3]};
        geometry(p.texture, q.corners, color, uv);
        return;
    }
    if (!q.preserveAspect || p.width <= 0 || p.height <= 0) {
        geometry(p.texture, q.corners, color, kFullUv);
        return;
    }
    // Shrink one side of the quad about its centre so the picture keeps its proportions.
    const rt::Vec2 u = q.corners[1] - q.corners[0], v = q.corners[3] - q.corners[0];
    // Measured along the quad's own edges, so the fitting also works for a rotated quad.
    const float w = u.length(), h = v.length();
    if (w <= 0 || h <= 0) return;
    const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
    float sx = 1, sy = 1;
    // For a square picture in a 200 x 100 quad, 2 > 1 gives sx = 100 * 1 / 200 = 0.5, a 100 x 100
    // picture in the middle. In a 100 x 200 quad sy becomes 0.5 instead.
    if (w / h > aspect) sx = h * aspect / w;
    else sy = w / aspect / h;
    const rt::Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
    const rt::Vec2 hu = u * (0.5f * sx), hv = v * (0.5f * sy);
    const rt::Vec2 fitted[4] = {centre - hu - hv, centre + hu - hv, centre + hu + hv, centre - hu + hv};
    geometry(p.texture, fitted, color, kFullUv);
}

// Finds or renders the texture of a label; nullptr when no font opens. The entry may lack a
// texture when rendering failed.
const Painter::TextEntry* Painter::text(const rt::DrawText& t, int pixelSize, const TextBox& box, HAlign align) {
    // The file first: a label already drawn is found without setting its font's size.
    std::string fontPath = fonts_.resolve(t.font ? t.font->path : std::string());
    if (fontPath.empty()) {
        if (!noFontLogged_) rt::log::error("No font can be opened: text is not drawn");
        noFontLogged_ = true;
        return nullptr;
    }
    const SDL_Color c = toSdl(t.color);
    // The key has to hold whatever changes the label's pixels: font file, size, box, alignment,
    // colour, plain or rich, and the text. Something left out would let two different labels share
    // a texture. Alpha is left out on purpose, see below.
    std::string key;
    key.reserve(fontPath.size() + t.text.size() + 32);
    key += fontPath;
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(box.wrapWidth) + ',' + std::to_string(box.maxWidth) + ',' +
           std::to_string(box.maxHeight) + ',' + std::to_string(static_cast<int>(align)) +
           ',' + std::to_string((c.r << 16) | (c.g << 8) | c.b) + (t.plain ? ",plain" : "");
    key += '\x1f';
    key += t.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = fonts_.get(fontPath, pixelSize, fontPath);
        if (!font) return nullptr;
        TextEntry e;
        // The label's alpha is applied when drawing, so fades reuse the texture.
        const rt::Color base{t.color.r, t.color.g, t.color.b, 1};
        const std::vector<TextRun> runs =
            t.plain ? std::vector<TextRun>{plainRun(t.text, base)} : parseRichText(t.text, base);
        // A label that yields no surface is put in the cache as well, so it is not laid out again
        // in each frame while it stays there.
        if (SDL_Surface* s = renderTextBlock(font, runs, box, align)) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            }
        }
        it = texts_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void Painter::drawText(const rt::DrawText& t) {
    const SDL_Color color = toSdl(t.color);
    if (t.text.empty() || color.a == 0) return;
    const rt::Vec2 u = t.corners[1] - t.corners[0], v = t.corners[3] - t.corners[0];
    const float w = u.length(), h = v.length();
    if (!std::isfinite(w) || !std::isfinite(h)) return;
    // A side of length zero has no direction; the plain axis stands in, which avoids dividing by
    // zero.
    const rt::Vec2 ux = w > 0 ? u / w : rt::Vec2{1, 0};
    const rt::Vec2 vy = h > 0 ? v / h : rt::Vec2{0, 1};
    const float s = box_.scale;
    // Glyphs are rendered at their size in output pixels, so they are not scaled up afterwards:
    // size 36 at scale 0.667 is rendered at 24.
    const float size = t.fontSize * s;
    if (!(size >= 0.5f)) return;  // also NaN
    // The cap also keeps an infinite or huge size from reaching the conversion to int.
    const int pixelSize = size > 2000 ? 2000 : static_cast<int>(std::lround(size));
    TextBox tb;
    // The small addition makes up for float error: a box meant to be 300 wide may come out as
    // 299.9999, which would be floored to 299 and could wrap a text that fits.
    tb.maxWidth = outputPixels(w * s + 0.01f);
    tb.maxHeight = outputPixels(h * s + 0.01f);
    tb.wrapWidth = t.wrap ? tb.maxWidth : 0;
    const HAlign ha = horizontal(t.align);
    const TextEntry* e = text(t, pixelSize, tb, ha);
    if (!e || !e->texture) return;
    // Back to canvas units, because geometry multiplies by the scale again; the texture then lands
    // pixel for pixel.
    const float bw = e->width / s, bh = e->height / s;
    const float x0 = along(w, bw, static_cast<int>(ha)), y0 = along(h, bh, vertical(t.align));
    rt::Vec2 origin = t.corners[0] + ux * x0 + vy * y0;
    if (std::fabs(ux.y) < 1e-4f && std::fabs(vy.x) < 1e-4f && ux.x > 0 && vy.y > 0) {
        // Upright: land on whole output pixels so the glyphs stay sharp.
        const SDL_FPoint o = box_.toOutput(origin);
        // toOutput undone after rounding, so that geometry arrives at the whole pixel again.
        origin = {(std::round(o.x) - box_.offsetX) / s, (std::round(o.y) - box_.offsetY) / s};
    }
    const rt::Vec2 quad[4] = {origin, origin + ux * bw, origin + ux * bw + vy * bh, origin + vy * bh};
    // White leaves the texture's colours as they are, since they were rendered in; just the alpha
    // is applied here.
    geometry(e->texture, quad, SDL_Color{255, 255, 255, color.a}, kFullUv);
}

// Builds the line as one strip: a pair of points across it at each corner and colour key, joined
// to the pair before. Width and colour follow the distance along the line, not the number of the
// point.
void Painter::drawLine(const rt::DrawLine& l) {
    // Distinct consecutive points with their distance along the line.
    std::vector<rt::Vec2> pts;
    std::vector<float> dist;
    float total = 0;
    for (const rt::Vec2& p : l.points) {
        if (!pts.empty()) {
            const float d = (p - pts.back()).length();
            // Measured from the last point kept. Points this close would give a segment with no
            // direction, and normalOf would divide by zero.
            if (d < 1e-4f) continue;
            total += d;
        }
        pts.push_back(p);
        dist.push_back(total);
    }
    if (pts.size() < 2 || total <= 0) return;
    const std::size_t n = pts.size();
    // The segment's unit direction turned by a quarter: (1, 0) gives (0, 1). Needs two points that
    // differ, which the filter above ensures for neighbours.
    auto normalOf = [&](std::size_t a, std::size_t b) {
        const rt::Vec2 d = (pts[b] - pts[a]) / (pts[b] - pts[a]).length();
        return rt::Vec2{-d.y, d.x};
    };
    // Colour keys that fall inside a segment get a cross-section of their own there, so that the
    // colour between two points follows the gradient rather than a straight blend.
    std::vector<float> keys;
    for (const rt::GradientKey& k : l.gradient.colorKeys)
        if (k.position > 0 && k.position < 1) keys.push_back(k.position * total);
    std::sort(keys.begin(), keys.end());
    std::size_t nextKey = 0;

    vertices_.clear();
    indices_.clear();
    // Adds the two points across the line at distance d. With widths 10 and 20, halfway along the
    // half width is 7.5, times miter at a corner.
    auto section = [&](rt::Vec2 at, rt::Vec2 normal, float miter, float d) {
        const float t = d / total;
        const float half = (l.startWidth + (l.endWidth - l.startWidth) * t) * 0.5f * miter;
        const SDL_Color c = toSdl(l.gradient.evaluate(t));
        const rt::Vec2 off = normal * half;
        if (!vertices_.empty()) {
            // First vertex of the previous pair; with vertices 0 to 3 the triangles would be 0, 1,
            // 2 and 1, 3, 2. It is taken before the new pair is pushed.
            const int k = static_cast<int>(vertices_.size()) - 2;
            indices_.insert(indices_.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
        vertices_.push_back({box_.toOutput(at + off), c, {0, 0}});
        vertices_.push_back({box_.toOutput(at - off), c, {0, 0}});
    };
    for (std::size_t i = 0; i < n; ++i) {
        rt::Vec2 normal;
        float miter = 1;
        if (i == 0) normal = normalOf(0, 1);
        else if (i == n - 1) normal = normalOf(n - 2, n - 1);
        else {
            const rt::Vec2 a = normalOf(i - 1, i), b = normalOf(i, i + 1);
            const rt::Vec2 sum = a + b;
            const float len = sum.length();
            // At a complete turn back the two normals cancel out and their sum has no direction,
            // so the incoming segment's normal is used, with a miter of 1.
            normal = len > 1e-4f ? sum / len : a;
            const float cosine = normal.x * a.x + normal.y * a.y;
            // The corner's normal leans away from both segments, so it is lengthened to keep their
            // width. At a right angle the cosine is 0.707 and the factor 1.41; at a cosine of 0.25
            // or less it stays at 4.
            miter = cosine > 1.0f / kMiterLimit ? 1.0f / cosine : kMiterLimit;
        }
        section(pts[i], normal, miter, dist[i]);
        if (i + 1 == n) break;
        const rt::Vec2 segNormal = normalOf(i, i + 1);
        const float from = dist[i], to = dist[i + 1];
        // nextKey moves forward through the sorted keys over the whole line. A key exactly on a
        // point gets no section of its own, because the point's section already has that colour.
        for (; nextKey < keys.size() && keys[nextKey] < to; ++nextKey)
            if (keys[nextKey] > from) section(pts[i] + (pts[i + 1] - pts[i]) * ((keys[nextKey] - from) / (to - from)), segNormal, 1, keys[nextKey]);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// Counted as 4 bytes a pixel. Entries without a texture count 0, so adding and removing them
// leaves the total right.
std::size_t Painter::pictureSize(const Picture& p) {
    return p.texture ? static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4 : 0;
}

void Painter::forget(Picture& p) {
    // Has to come before the texture is cleared, because pictureSize gives 0 without one and the
    // total would stay too high.
    pictureBytes_ -= pictureSize(p);
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
}

void Painter::evictPictures() {
    if (pictureBytes_ <= kPictureBudget) return;
    bool freed = false;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture that did not load stays: its placeholder costs nothing and it is not tried again.
        if (it->second.texture && frame_ - it->second.lastUsed > kPictureIdleFrames) {
            forget(it->second);
            it = pictures_.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
#if defined(__GLIBC__)
    // Pictures of a few hundred kB come from the heap, which keeps freed pages unless asked.
    if (freed) malloc_trim(0);
#else
    (void)freed;
#endif
}

void Painter::evictTexts() {
    if (texts_.size() <= kTextKeep) return;
    // With 65 to 1024 labels, those more than 60 frames old go; above 1024 the limit is 0 and just
    // the labels of this frame remain.
    const long limit = texts_.size() > kTextMax ? 0 : kTextIdleFrames;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > limit) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dalawa::sdl::detail
