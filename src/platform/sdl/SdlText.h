// Text for the SDL backend: rich-text runs, fonts by file and pixel size, and laying a label out
// into one surface (wrapping, tabs, line breaks, per-line alignment).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace dalawa::sdl::detail {

// A stretch of text in one colour. alpha multiplies the label's own alpha.
struct TextRun {
    std::string text;
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The runtime's markup runs (rt::parseRichText), in the bytes the painter blends.
std::vector<TextRun> parseRichText(std::string_view text, const rt::Color& base);
// The whole text as one run in base's colour, tags and all (ill-formed UTF-8 as U+FFFD).
TextRun plainRun(std::string_view text, const rt::Color& base);

enum class HAlign { Left, Center, Right };

// The column of a label's alignment.
HAlign horizontal(rt::TextAlign align);

// Opens fonts by file and pixel size, with fallbacks: a font file that cannot be opened is logged
// once and replaced by the default font, then by the system fallbacks. A file is open once, set to
// the size last asked for: a font returned is good until the next get().
class FontBook {
public:
    explicit FontBook(std::string defaultFontPath);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The font for path (empty: the default) at pixelSize; nullptr when no font at all opens.
    // resolvedPath tells which file was used (part of text cache keys).
    TTF_Font* get(const std::string& path, int pixelSize, std::string& resolvedPath);
    // The file get() would use for path, without changing any font's size; empty when none opens.
    std::string resolve(const std::string& path);

private:
    struct Entry {
        std::string path;
        int size;
        TTF_Font* font;
    };
    TTF_Font* open(const std::string& path, int pixelSize);
    bool usable(const std::string& path);

    std::string default_;
    std::list<Entry> fonts_;        // most recently used first
    std::set<std::string> failed_;  // files that did not open, logged once
    bool ttfReady_ = false;
};

// The largest text surface side in pixels, whatever the label's rectangle says.
inline constexpr int kMaxTextPixels = 4096;

// Where a block of text is laid out, in pixels: the label's rectangle.
struct TextBox {
    int wrapWidth = 0;                // 0: no wrapping
    int maxWidth = kMaxTextPixels;    // nothing is drawn right of it
    int maxHeight = kMaxTextPixels;   // lines below it are not laid out (the first line always is)
};

// Lays runs out and draws them into a new ARGB surface no bigger than the box (one line high at
// least), however long the text; nullptr when nothing is visible. Lines are aligned within the
// widest line. Ill-formed UTF-8 is drawn as U+FFFD.
SDL_Surface* renderTextBlock(TTF_Font* font, const std::vector<TextRun>& runs, const TextBox& box, HAlign align);

}  // namespace dalawa::sdl::detail
