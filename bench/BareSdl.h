// The bare SDL2 side of the window benchmarks: a screen drawn straight with SDL2, SDL2_image and
// SDL2_ttf, no runtime. It is the physical limit the runtime is measured against.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "BenchScene.h"

namespace dalawa::bench {

// Writes the benchmark's picture files (PNG and JPEG, 256 x 256) into dir; false on failure.
bool makePictures(const std::string& dir);

// A window and renderer chosen as the runtime chooses them (software when SDL_RENDER_DRIVER says
// so, accelerated otherwise); nullptr on failure.
SDL_Window* bareWindow();
SDL_Renderer* bareRenderer(SDL_Window* window);

class BareScene {
public:
    enum class Screen {
        Pictures,  // the benchmark screen: 60 pictures and 20 labels
        Start,     // the demo pack's first scene
    };
    BareScene(SDL_Renderer* renderer, Screen screen, const std::string& pictureDir, const std::string& font);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;
    bool ok() const { return ok_; }
    // Clears and draws the screen letterboxed into the output; the first picture moved right by shift.
    void draw(float shift);

private:
    struct Label {
        PlainLabel spec;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    void makeLabels();

    SDL_Renderer* renderer_;
    Screen screen_;
    std::string font_;
    std::vector<SDL_Texture*> pictures_;
    std::vector<PlainRect> rects_;
    std::vector<Label> labels_;
    float labelScale_ = 0;
    bool ok_ = true;
};

}  // namespace dalawa::bench
