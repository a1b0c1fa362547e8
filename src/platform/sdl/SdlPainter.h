// Draws a DrawList onto an SDL_Renderer, letterboxed, with pictures and text cached.
#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Render.h"
#include "platform/sdl/SdlText.h"

namespace dalawa::sdl::detail {

// Where the 1920 x 1080 canvas lands in an output of some pixel size.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
    static Letterbox fit(int outputWidth, int outputHeight);
    SDL_FPoint toOutput(rt::Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    // Output pixel to canvas pixel (top-left origin); false when the point is on a bar.
    bool toCanvas(float x, float y, rt::Vec2& canvas) const;
    SDL_Rect canvasRect() const;
    // The output pixels an item may cover: the canvas, cut to the item's clip; false when none.
    bool clipRect(const rt::DrawClip& clip, SDL_Rect& out) const;
};

// True when two lists draw the same frame.
bool sameDrawList(const rt::DrawList& a, const rt::DrawList& b);

class Painter {
public:
    Painter(SDL_Renderer* renderer, std::string defaultFontPath);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the output to black and draws the list into the letterboxed canvas.
    void draw(const rt::DrawList& list, int outputWidth, int outputHeight);

    std::size_t cachedTexts() const { return texts_.size(); }
    std::size_t cachedPictures() const { return pictures_.size(); }

private:
    struct Picture {
        std::string path;
        SDL_Texture* texture = nullptr;  // nullptr: the file did not load (drawn as a placeholder)
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // nullptr: nothing visible
        int width = 0, height = 0;
        long lastUsed = 0;
    };

    void drawQuad(const rt::DrawQuad& q);
    void drawText(const rt::DrawText& t);
    void drawLine(const rt::DrawLine& l);
    const Picture& picture(const rt::Sprite& sprite);
    const TextEntry* text(const rt::DrawText& t, int pixelSize, const TextBox& box, HAlign align);
    void geometry(SDL_Texture* texture, const rt::Vec2 corners[4], SDL_Color color, const float uv[8]);
    void evictTexts();
    void evictPictures();
    static std::size_t pictureSize(const Picture& p);
    void forget(Picture& p);  // frees the picture's texture

    SDL_Renderer* renderer_;
    FontBook fonts_;
    Letterbox box_;
    long frame_ = 0;
    std::unordered_map<const rt::Sprite*, Picture> pictures_;
    std::size_t pictureBytes_ = 0;  // the pixels of the decoded pictures
    std::unordered_set<std::string> badPictures_;  // logged once
    std::unordered_map<std::string, TextEntry> texts_;
    bool noFontLogged_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace dalawa::sdl::detail
