// Text layout as the window and the screenshots draw it: the first bytes of the input choose the
// font size, wrapping and the box, the rest is the label (rich-text tags, breaks, any bytes).
// Whatever the text, the block stays inside its box and nothing reads or writes outside it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/sdl/SdlText.h"

using namespace dalawa;
using namespace dalawa::sdl::detail;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FontBook fonts("");
    if (size < 5) return 0;
    const int pixelSize = 1 + data[0] % 160;
    const bool wrap = data[1] & 1;
    const auto align = static_cast<HAlign>((data[1] >> 1) % 3);
    TextBox box;
    box.maxWidth = 1 + data[2] * 8;
    box.maxHeight = 1 + data[3] * 8;
    box.wrapWidth = wrap ? box.maxWidth : 0;
    std::string used;
    TTF_Font* font = fonts.get("", pixelSize, used);
    DALAWA_FUZZ_CHECK(font, "no font opens");
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::vector<TextRun> runs = parseRichText(text, rt::Color{data[4] / 255.0f, 0.5f, 0.5f, 1});
    if (SDL_Surface* s = renderTextBlock(font, runs, box, align)) {
        DALAWA_FUZZ_CHECK(s->w >= 1 && s->w <= box.maxWidth, "the block is wider than its box");
        DALAWA_FUZZ_CHECK(s->h >= 1 && s->h <= std::max(box.maxHeight, TTF_FontLineSkip(font)), "the block is taller than its box");
        SDL_FreeSurface(s);
    }
    return 0;
}
