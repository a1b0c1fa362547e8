#include "BareSdl.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
                const bool inside = dx * dx + dy * dy < 120 * 120;
                p[0] = static_cast<Uint8>((x * (i + 1) * 7) & 255);
                p[1] = static_cast<Uint8>((y * (12 - i) * 5) & 255);
                p[2] = static_cast<Uint8>((i * 21 + x + y) & 255);
                p[3] = inside ? 255 : 0;  // round cards with transparent corners
            }
        const std::string file = pictureFile(dir, i);
        const bool jpeg = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
        const int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        if (rc != 0) return false;
    }
    return true;
}

SDL_Window* bareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

SDL_Renderer* bareRenderer(SDL_Window* window) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

BareScene::BareScene(SDL_Renderer* renderer, const std::string& pictureDir, const std::string& font)
    : renderer_(renderer), font_(font) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    for (int i = 0; i < kPictureFiles; ++i) {
        SDL_Texture* t = IMG_LoadTexture(renderer_, pictureFile(pictureDir, i).c_str());
        if (!t) ok_ = false;
        else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pictures_.push_back(t);
    }
}

BareScene::~BareScene() {
    for (SDL_Texture* t : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (Label& l : labels_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    TTF_Quit();
}

void BareScene::makeLabels() {
    for (Label& l : labels_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    labels_.assign(kLabels, {});
    TTF_Font* font = TTF_OpenFont(font_.c_str(), std::max(1, static_cast<int>(std::lround(kLabelSize * labelScale_))));
    if (!font) {
        ok_ = false;
        return;
    }
    for (int i = 0; i < kLabels; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, labelText(i).c_str(), SDL_Color{20, 20, 20, 255});
        if (!s) continue;
        labels_[static_cast<std::size_t>(i)] = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
}

void BareScene::draw(float shift) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float scale = std::min(w / 1920.0f, h / 1080.0f);
    const float ox = (w - 1920 * scale) / 2, oy = (h - 1080 * scale) / 2;
    if (scale != labelScale_) {
        labelScale_ = scale;
        makeLabels();
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect canvas{ox, oy, 1920 * scale, 1080 * scale};
    SDL_SetRenderDrawColor(renderer_, 250, 245, 230, 255);
    SDL_RenderFillRectF(renderer_, &canvas);
    for (int i = 0; i < kPictures; ++i) {
        const Place p = picturePlace(i);
        const SDL_FRect dst{ox + (p.x + (i == 0 ? shift : 0)) * scale, oy + p.y * scale, p.w * scale, p.h * scale};
        SDL_RenderCopyF(renderer_, pictures_[static_cast<std::size_t>(pictureOf(i))], nullptr, &dst);
    }
    for (int i = 0; i < kLabels; ++i) {
        const Label& l = labels_[static_cast<std::size_t>(i)];
        if (!l.texture) continue;
        const Place p = labelPlace(i);
        const SDL_FRect dst{std::round(ox + (p.x + p.w / 2) * scale - l.w / 2.0f),
                            std::round(oy + (p.y + p.h / 2) * scale - l.h / 2.0f), static_cast<float>(l.w),
                            static_cast<float>(l.h)};
        SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
    }
}

}  // namespace dalawa::bench
