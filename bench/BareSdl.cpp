/*
 * Writes the test pictures, opens a window and renderer, and draws a scene with plain SDL calls.
 * The BareScene constructor loads picture textures but only stores the label specs; draw turns
 * those into textures once it knows the output scale, and again when the scale changes. The
 * textures belong to the caller's renderer, so the scene must be destroyed before it. draw leaves
 * SDL_RenderPresent to the caller.
 */
#include "BareSdl.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "BenchScene.h"

namespace dalawa::bench {

bool makePictures(const std::string& dir) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    for (int i = 0; i < kPictureFiles; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                Uint8* p = px + y * s->pitch + x * 4;
                const int dx = x - 128, dy = y - 128;
                // Radius 120 around (128, 128): a corner gives 128 * 128 * 2 = 32768, over 14400,
                // so it is transparent.
                const bool inside = dx * dx + dy * dy < 120 * 120;
                // The mask wraps the ramp into stripes: with i = 2, x = 12 gives 252 and x = 13
                // gives 273, stored as 17.
                p[0] = static_cast<Uint8>((x * (i + 1) * 7) & 255);
                p[1] = static_cast<Uint8>((y * (12 - i) * 5) & 255);
                p[2] = static_cast<Uint8>((i * 21 + x + y) & 255);
                p[3] = inside ? 255 : 0;  // round cards with transparent corners
            }
        const std::string file = pictureFile(dir, i);
        // Files 5 and 11 are JPEG, which has no alpha channel, so only the PNG files keep
        // transparent corners.
        const bool jpeg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
        const int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        if (rc != 0) return false;
    }
    return true;
}

SDL_Window* bareWindow() {
    // SDL2 leaves batching off by default when a render driver is named, as bench_runtime does, so
    // this is set before the renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

SDL_Renderer* bareRenderer(SDL_Window* window) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0) {
        // Keeps SDL from showing the software-drawn window surface through an accelerated
        // renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // The SDL_RENDER_VSYNC hint overrides the vsync flag; bench_runtime defaults it to 0 so frames
    // are not timed waiting for the display.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

BareScene::BareScene(SDL_Renderer* renderer, Screen screen, const std::string& pictureDir, const std::string& font)
    : renderer_(renderer), screen_(screen), font_(font) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    if (screen == Screen::Start) {
        rects_ = startRects();
        for (PlainLabel& l : startLabels()) labels_.push_back({std::move(l)});
        return;
    }
    for (int i = 0; i < kPictureFiles; ++i) {
        SDL_Texture* t = IMG_LoadTexture(renderer_, pictureFile(pictureDir, i).c_str());
        if (!t) ok_ = false;
        else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A failed load is stored as null, so index i still means file i when draw looks it up.
        pictures_.push_back(t);
    }
    rects_ = {{{0, 0, 1920, 1080}, 0xFAF5E6}};
    for (int i = 0; i < kLabels; ++i) labels_.push_back({{labelPlace(i), labelText(i), kLabelSize, 0x141414}});
}

BareScene::~BareScene() {
    for (SDL_Texture* t : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (Label& l : labels_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    TTF_Quit();
}

// Rebuilds every label texture at the pixel size for labelScale_, so text is rasterised rather
// than stretched: size 40 at scale 0.667 opens the font at 27.
void BareScene::makeLabels() {
    std::map<int, TTF_Font*> fonts;  // one open font a size
    for (Label& l : labels_) {
        if (l.texture) SDL_DestroyTexture(l.texture);
        l.texture = nullptr;
        const int size = std::max(1, static_cast<int>(std::lround(l.spec.size * labelScale_)));
        // A reference into the map, so the font opened below is kept for later labels of the same
        // size.
        TTF_Font*& font = fonts[size];
        if (!font) font = TTF_OpenFont(font_.c_str(), size);
        if (!font) {
            ok_ = false;
            continue;
        }
        const SDL_Color c{static_cast<Uint8>(l.spec.colour >> 16), static_cast<Uint8>(l.spec.colour >> 8),
                          static_cast<Uint8>(l.spec.colour), 255};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.spec.text.c_str(), c)) {
            l.texture = SDL_CreateTextureFromSurface(renderer_, s);
            l.w = s->w;
            l.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    for (auto& [size, font] : fonts)
        if (font) TTF_CloseFont(font);
}

void BareScene::draw(float shift) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The smaller ratio fits the whole canvas: 1280 x 800 gives min(0.667, 0.741) = 0.667, leaving
    // bars of 40 pixels above and below.
    const float scale = std::min(w / 1920.0f, h / 1080.0f);
    const float ox = (w - 1920 * scale) / 2, oy = (h - 1080 * scale) / 2;
    // labelScale_ starts at 0, so the first draw with a real output size makes the labels.
    if (scale != labelScale_) {
        labelScale_ = scale;
        makeLabels();
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const PlainRect& r : rects_) {
        const SDL_FRect dst{ox + r.place.x * scale, oy + r.place.y * scale, r.place.w * scale, r.place.h * scale};
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(r.colour >> 16), static_cast<Uint8>(r.colour >> 8),
                               static_cast<Uint8>(r.colour), 255);
        SDL_RenderFillRectF(renderer_, &dst);
    }
    if (screen_ == Screen::Pictures) {
        for (int i = 0; i < kPictures; ++i) {
            const Place p = picturePlace(i);
            const SDL_FRect dst{ox + (p.x + (i == 0 ? shift : 0)) * scale, oy + p.y * scale, p.w * scale, p.h * scale};
            SDL_RenderCopyF(renderer_, pictures_[static_cast<std::size_t>(pictureOf(i))], nullptr, &dst);
        }
    }
    for (const Label& l : labels_) {
        if (!l.texture) continue;
        const Place& p = l.spec.place;
        // Centres the text in its place at its own pixel size; rounding to whole pixels keeps the
        // copy from blurring the glyphs.
        const SDL_FRect dst{std::round(ox + (p.x + p.w / 2) * scale - l.w / 2.0f),
                            std::round(oy + (p.y + p.h / 2) * scale - l.h / 2.0f), static_cast<float>(l.w),
                            static_cast<float>(l.h)};
        SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
    }
}

}  // namespace dalawa::bench
