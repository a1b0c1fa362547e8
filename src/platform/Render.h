// The frame as a list of drawing primitives, in canvas pixels: x from 0 to 1920 rightwards, y from 0
// to 1080 downwards (the top-left corner is 0,0). Backends letterbox this canvas into their window.
// The runtime builds the list in hierarchy order (later siblings over earlier ones; canvases by
// their sorting order); a backend only draws it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace dalawa::rt {

class Engine;

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawQuad {
    Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left of the picture as drawn
    Color color;      // tint, alpha included (group alphas already applied)
    const Sprite* sprite = nullptr;  // nullptr: a plain rectangle of the colour
    bool preserveAspect = false;     // fit the picture inside the quad, keeping its proportions
    float uv[4] = {0, 0, 1, 1};      // the part of the picture drawn: left, top, right, bottom, in 0..1
};

// The quads of a nine-slice picture drawn into a quad: the corners keep their size (border, in
// picture pixels, times scale), the edges stretch along one side and the middle along both. A
// border wider than the quad is shrunk in proportion. An empty border gives the quad itself.
std::vector<DrawQuad> nineSlice(const DrawQuad& quad, Vec4 border, float scale);

struct DrawText {
    Vec2 corners[4];  // the label's rectangle, same order as DrawQuad
    std::string text;  // UTF-8; may hold <color=#RRGGBB>...</color> runs, tabs and line breaks
    const Font* font = nullptr;  // nullptr: the pack's default font
    float fontSize = 36;         // canvas pixels
    Color color;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;  // wrap at the rectangle's width
    bool plain = false;  // the text as it is: no "<color>" runs read from it
};

struct DrawLine {
    std::vector<Vec2> points;  // canvas pixels
    float startWidth = 4, endWidth = 4;  // canvas pixels
    Gradient gradient;  // along the line's length (group alphas already applied)
};

// An axis-aligned rectangle of canvas pixels that an item is cut to (a RectMask above it).
struct DrawClip {
    bool on = false;  // false: the whole canvas
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const DrawClip&) const = default;
};

struct DrawItem {
    enum class Kind { Quad, Text, Line } kind = Kind::Quad;
    DrawQuad quad;
    DrawText text;
    DrawLine line;
    DrawClip clip;
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
};

// Everything visible in the current frame.
DrawList buildDrawList(const Engine& engine);

// Where a painter may start: an opaque plain rectangle, unclipped, over the whole canvas (within
// a pixel; a screen's background) hides everything drawn before it, so the canvas can be filled
// with its colour at once and the items up to it skipped. Returns the index of the first item to
// draw and the colour to fill the canvas with (list.clear when no item covers it). Filling the
// canvas is one clear for a GPU, where each full-canvas rectangle is a pass over every pixel.
std::size_t firstShownItem(const DrawList& list, Color& canvasColour);

// The width in canvas pixels of text laid out on one line in a font (nullptr: the pack's default) at
// fontSize canvas pixels. Colour tags take no room, unless the text is plain (a typed name, drawn
// exactly as typed, tags included). A backend with fonts installs the measurer; without one the
// width is an estimate, half the font size a character.
using TextMeasurer = std::function<float(const std::string& text, const Font* font, float fontSize, bool plain)>;
void setTextMeasurer(TextMeasurer m);
float measureText(const std::string& text, const Font* font, float fontSize, bool plain = false);
// The font size, at most maxSize, at which text fits width on one line: a typed name of any length
// shrinks instead of running over what stands beside it.
float fittingFontSize(const std::string& text, const Font* font, float maxSize, float width, bool plain = false);

// A renderer that draws a list into a PNG file of width x height pixels without a window (installed
// by a backend that has one); headless screenshots use it. The canvas is letterboxed into the
// picture as into a window of that size.
using OffscreenRenderer =
    std::function<bool(const DrawList& list, const std::string& pngFile, std::string& error, int width, int height)>;
void setOffscreenRenderer(OffscreenRenderer r);
// False with an error when no renderer is installed or drawing failed.
bool renderOffscreen(const DrawList& list, const std::string& pngFile, std::string& error,
                     int width = static_cast<int>(kCanvasWidth), int height = static_cast<int>(kCanvasHeight));

}  // namespace dalawa::rt
