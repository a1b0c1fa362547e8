/*
 * Turns coloured text runs into a single ARGB pixel block and keeps the fonts needed for that
 * open. FontBook maps a font path and pixel size to an open font, falling back to other files when
 * one fails. renderTextBlock cuts runs into words and white space, lays them out into lines under
 * the box's wrap and size limits, then renders the placed pieces and merges them into one surface.
 * Layout finishes before any pixel is drawn, because the block's size and the alignment offsets
 * depend on the widest line. Fonts are shared and resized in place, so a block has to be finished
 * before the same file is asked for at another size.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Utf8.h"

namespace dalawa::sdl::detail {

namespace utf8 = rt::utf8;

namespace {

constexpr const char* kAndika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::size_t kMaxOpenFonts = 24;
// The size a font is first opened at when only its file is asked for.
constexpr int kResolveSize = 32;

// Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the
// result within a byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(rt::clamp01(v) * 255.0f + 0.5f); }

// "<color=#RRGGBB>" at text[pos]; sets len to the tag's length.
int textWidth(TTF_Font* font, std::string_view s) {
    int w = 0, h = 0;
    // A measuring failure counts as width 0, the same as empty text, so layout goes on.
    if (s.empty() || TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h) != 0) return 0;
    return std::max(0, w);
}

// The bytes of the longest start of s, cut between characters, that is at most room pixels wide:
// a doubling search, then halving, so a long word costs what fits rather than its whole length.
std::size_t fittingBytes(TTF_Font* font, std::string_view s, long long room) {
    if (room <= 0 || s.empty()) return 0;
    std::vector<std::size_t> ends;  // ends[k]: the bytes of the first k + 1 characters
    std::size_t at = 0;
    // Needs chars >= 1 and a non-empty s, since it indexes with the count minus one. Character
    // ends are decoded only as far as asked; a count past the end of s means all of s.
    auto bytesOf = [&](std::size_t chars) {
        while (ends.size() < chars && at < s.size()) {
            utf8::next(s, at);
            ends.push_back(at);
        }
        return ends[std::min(chars, ends.size()) - 1];
    };
    auto fits = [&](std::size_t chars) { return textWidth(font, s.substr(0, bytesOf(chars))) <= room; };
    // good characters are known to fit and bad are known not to. With 10 characters of which 6
    // fit, 1, 2 and 4 pass and 8 fails; halving then tries 6 (fits) and 7 (does not), so the end
    // of the sixth is returned.
    std::size_t good = 0, bad = 0;
    for (std::size_t n = 1;; n *= 2) {
        if (!fits(n)) {
            bad = std::min(n, ends.size());
            break;
        }
        good = std::min(n, ends.size());
        if (ends.back() == s.size() && good == ends.size()) return s.size();
    }
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good == 0 ? 0 : ends[good - 1];
}

// The unit of layout. Only a Word carries text; the other kinds act through their position in the
// sequence.
struct Piece {
    enum class Kind { Word, Space, Tab, Break } kind;
    std::string text;
    SDL_Color color;
};

// Splitting byte by byte is sound in UTF-8, as the bytes of a multi-byte character never equal
// these ASCII separators. A carriage return is dropped without ending the word.
std::vector<Piece> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (const TextRun& run : runs) {
        const SDL_Color c{run.r, run.g, run.b, run.a};
        std::string word;
        auto flush = [&] {
            if (!word.empty()) out.push_back({Piece::Kind::Word, std::move(word), c});
            word.clear();
        };
        for (char ch : run.text) {
            switch (ch) {
            case '\n': flush(); out.push_back({Piece::Kind::Break, {}, c}); break;
            case '\r': break;
            case '\t': flush(); out.push_back({Piece::Kind::Tab, {}, c}); break;
            case ' ': flush(); out.push_back({Piece::Kind::Space, {}, c}); break;
            default: word += ch;
            }
        }
        // A run's end also ends the piece, so a word that changes colour halfway becomes two
        // adjacent Word pieces. The layout joins such neighbours again when it decides where to
        // wrap.
        flush();
    }
    return out;
}

// A piece with its position settled: x counts from the start of its own line, before alignment,
// and line is an index into the line widths.
struct Placed {
    std::string text;
    SDL_Color color;
    int x;
    int line;
};

// Copies glyph pixels where they cover more than what is there already: runs never overlap much,
// and this keeps anti-aliased edges of neighbouring runs instead of erasing them.
void composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, std::uint8_t alpha) {
    // Both surfaces must be 32-bit ARGB8888, since alpha is read from the top byte. Pixels outside
    // dst are skipped, which is what trims a character crossing the box's edge.
    for (int y = 0; y < src->h; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst->h) continue;
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(ty) * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            std::uint32_t p = s[x];
            std::uint32_t a = p >> 24;
            // Scales glyph coverage by the run's opacity: 200 at alpha 128 becomes 200 * 128 / 255
            // = 100. The colour bits stay unmultiplied.
            if (alpha != 255) a = a * alpha / 255;
            if (a > (d[tx] >> 24)) d[tx] = (a << 24) | (p & 0x00FFFFFFu);
        }
    }
}

}  // namespace

HAlign horizontal(rt::TextAlign a) {
    switch (a) {
    case rt::TextAlign::UpperLeft:
    case rt::TextAlign::MiddleLeft:
    case rt::TextAlign::LowerLeft: return HAlign::Left;
    case rt::TextAlign::UpperRight:
    case rt::TextAlign::MiddleRight:
    case rt::TextAlign::LowerRight: return HAlign::Right;
    default: return HAlign::Center;
    }
}

// Takes the text literally, without reading tags, and repairs invalid UTF-8 before it reaches the
// font calls.
TextRun plainRun(std::string_view text, const rt::Color& base) {
    return {utf8::valid(text) ? std::string(text) : utf8::repaired(text), toByte(base.r), toByte(base.g), toByte(base.b),
            toByte(base.a)};
}

std::vector<TextRun> parseRichText(std::string_view text, const rt::Color& base) {
    std::vector<TextRun> runs;
    for (rt::RichTextRun& run : rt::parseRichText(text, base))
        runs.push_back({std::move(run.text), toByte(run.color.r), toByte(run.color.g), toByte(run.color.b),
                        toByte(run.color.a)});
    return runs;
}

FontBook::FontBook(std::string defaultFontPath) : default_(std::move(defaultFontPath)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) rt::log::error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

FontBook::~FontBook() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit, which is called
    // only to match a successful TTF_Init.
    for (Entry& e : fonts_) TTF_CloseFont(e.font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

bool FontBook::usable(const std::string& path) { return !path.empty() && !failed_.count(path); }

// Returns a font that stays owned by the book. A later call may change its size (same path) or
// close it (eviction), so callers should not hold on to it across calls.
TTF_Font* FontBook::open(const std::string& path, int pixelSize) {
    // One open font per file, set to the size asked for: each open font keeps its own copy of the
    // file's shaping tables and glyph caches (a few hundred kB), which one per size multiplied.
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->path != path) continue;
        if (it->size != pixelSize) {
            if (TTF_SetFontSize(it->font, pixelSize) != 0) {  // opened anew below
                TTF_CloseFont(it->font);
                fonts_.erase(it);
                break;
            }
            it->size = pixelSize;
        }
        // Moving the hit to the front keeps the list ordered by last use, so the back is the one
        // to evict.
        fonts_.splice(fonts_.begin(), fonts_, it);
        return it->font;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        const std::string why = std::filesystem::exists(path) ? TTF_GetError() : "no such file";
        rt::log::error("Font " + path + " cannot be opened (" + why + "); using a fallback font");
        // Remembering the path makes usable() reject it from now on, so a bad file is tried and
        // logged once.
        failed_.insert(path);
        return nullptr;
    }
    fonts_.push_front({path, pixelSize, font});
    if (fonts_.size() > kMaxOpenFonts) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return font;
}

// Tries the requested file, then the default, then the two system fonts. resolvedPath is written
// only on success; nullptr means no candidate opened or SDL_ttf did not start.
TTF_Font* FontBook::get(const std::string& path, int pixelSize, std::string& resolvedPath) {
    if (!ttfReady_) return nullptr;
    for (const std::string& candidate : {path, default_, std::string(kAndika), std::string(kDejaVu)}) {
        if (!usable(candidate)) continue;
        if (TTF_Font* f = open(candidate, pixelSize)) {
            resolvedPath = candidate;
            return f;
        }
    }
    return nullptr;
}

std::string FontBook::resolve(const std::string& path) {
    if (!ttfReady_) return {};
    for (const std::string& candidate : {path, default_, std::string(kAndika), std::string(kDejaVu)}) {
        if (!usable(candidate)) continue;
        // A font already open at any size proves the file loads; returning here leaves its current
        // size alone.
        for (const Entry& e : fonts_)
            if (e.path == candidate) return candidate;
        if (open(candidate, kResolveSize)) return candidate;
    }
    return {};
}

// Returns a new surface that the caller must free, or nullptr when nothing is visible or the
// surface cannot be made. A wrapWidth of 0 or less turns wrapping off.
SDL_Surface* renderTextBlock(TTF_Font* font, const std::vector<TextRun>& runs, const TextBox& box, HAlign align) {
    const std::vector<Piece> pieces = tokenize(runs);
    const long long maxWidth = std::clamp(box.maxWidth, 1, kMaxTextPixels);
    const long long wrapWidth = box.wrapWidth > 0 ? std::min<long long>(box.wrapWidth, maxWidth) : 0;
    const int skip = std::max(1, TTF_FontLineSkip(font));
    // Only whole lines count: a height of 100 with a skip of 30 allows 3. At least one line is
    // kept even if it is taller than the box.
    const std::size_t maxLines = static_cast<std::size_t>(std::max(1, std::clamp(box.maxHeight, 1, kMaxTextPixels) / skip));
    const int spaceW = std::max(1, textWidth(font, " "));
    const int tabW = spaceW * 4;

    // Positions are kept below maxWidth plus one piece, so they never overflow: whatever starts
    // right of the box is dropped, and the line beyond the last that fits ends the layout.
    std::vector<Placed> placed;
    std::vector<long long> lineWidth{0};
    // pending holds the width of spaces seen but not yet applied. They count only once a word
    // follows, so trailing spaces widen no line and those at a wrap vanish.
    long long x = 0, pending = 0;
    bool lineUsed = false, full = false;
    auto newLine = [&] {
        if (lineWidth.size() == maxLines) {
            full = true;
            return;
        }
        lineWidth.push_back(0);
        x = 0;
        pending = 0;
        lineUsed = false;
    };
    auto place = [&](std::string_view text, SDL_Color color, long long width) {
        lineUsed = true;
        if (x >= maxWidth || text.empty()) {
            x = std::max(x, maxWidth);
            return;
        }
        if (x + width > maxWidth) {
            // Cut where the box ends, keeping the character that crosses its edge.
            std::size_t n = fittingBytes(font, text, maxWidth - x);
            if (n < text.size()) utf8::next(text, n);
            text = text.substr(0, n);
            width = maxWidth - x;
        }
        const int line = static_cast<int>(lineWidth.size()) - 1;
        placed.push_back({std::string(text), color, static_cast<int>(x), line});
        x += width;
        lineWidth.back() = std::min(maxWidth, std::max(lineWidth.back(), x));
    };

    for (std::size_t i = 0; i < pieces.size() && !full;) {
        const Piece& p = pieces[i];
        if (p.kind == Piece::Kind::Break) {
            newLine();
            ++i;
            continue;
        }
        if (p.kind == Piece::Kind::Space) {
            pending = std::min(pending + spaceW, maxWidth);
            ++i;
            continue;
        }
        if (p.kind == Piece::Kind::Tab) {
            // Moves to the next stop strictly to the right: with stops every 40, x 50 plus 10
            // pending goes to 80, and 80 itself goes to 120.
            x = std::min(((x + pending) / tabW + 1) * tabW, maxWidth);
            pending = 0;
            lineUsed = true;
            ++i;
            continue;
        }
        // A word: the run pieces that touch without white space between them.
        std::size_t end = i;
        while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word) ++end;
        if (!wrapWidth && x + pending >= maxWidth) {
            // Nothing more of this line shows: no need to measure it.
            x = maxWidth;
            i = end;
            continue;
        }
        std::vector<long long> widths;
        long long total = 0;
        for (std::size_t k = i; k < end; ++k) {
            widths.push_back(textWidth(font, pieces[k].text));
            total += widths.back();
        }
        // Wraps only when the line already holds something. Leading spaces alone do not count, so
        // an indent does not push its word down.
        if (wrapWidth && lineUsed && x + pending + total > wrapWidth) newLine();
        if (full) break;
        x += pending;
        pending = 0;
        if (wrapWidth && total > wrapWidth) {
            // Longer than a line on its own: break between characters.
            for (std::size_t k = i; k < end && !full; ++k) {
                std::string_view rest = pieces[k].text;
                while (!rest.empty() && !full) {
                    std::size_t n = fittingBytes(font, rest, wrapWidth - x);
                    // Nothing fits beside what is on the line, so retry on a fresh one. At x 0 the
                    // next step takes one character regardless, which guarantees progress.
                    if (n == 0 && x > 0) {
                        newLine();
                        continue;
                    }
                    if (n == 0) utf8::next(rest, n);  // one character wider than the line: alone on it
                    place(rest.substr(0, n), pieces[k].color, textWidth(font, rest.substr(0, n)));
                    rest.remove_prefix(n);
                    if (!rest.empty()) newLine();
                }
            }
        } else {
            for (std::size_t k = i; k < end; ++k) place(pieces[k].text, pieces[k].color, widths[k - i]);
        }
        i = end;
    }
    if (placed.empty()) return nullptr;

    // Every line counts, including empty ones from consecutive breaks.
    const int height = static_cast<int>(lineWidth.size()) * skip;
    const int width = static_cast<int>(std::max<long long>(1, *std::max_element(lineWidth.begin(), lineWidth.end())));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // composite writes only where coverage exceeds what is there, so the block has to start fully
    // transparent.
    std::memset(block->pixels, 0, static_cast<std::size_t>(block->pitch) * static_cast<std::size_t>(block->h));
    for (const Placed& p : placed) {
        // Rendered opaque; the run's own alpha is applied once, in composite.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{p.color.r, p.color.g, p.color.b, 255});
        if (!glyphs) continue;
        SDL_Surface* argb = glyphs;
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
            argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
            if (!argb) continue;
        }
        const int lw = static_cast<int>(lineWidth[static_cast<std::size_t>(p.line)]);
        // Lines align against the widest line, not the box: in a block 200 wide, a centred line of
        // 120 starts at 40 and a right-aligned one at 80.
        const int offset = align == HAlign::Left ? 0 : align == HAlign::Center ? (width - lw) / 2 : width - lw;
        composite(block, argb, offset + p.x, p.line * skip, p.color.a);
        SDL_FreeSurface(argb);
    }
    return block;
}

}  // namespace dalawa::sdl::detail
