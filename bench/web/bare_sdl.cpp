// The bare SDL2 program of bench/web.mjs, for the browser: the page's frames (requestAnimationFrame)
// each read SDL's events and draw a rectangle that changes colour at each touch, every frame, with
// no runtime. What SDL's way in the browser costs beside a bare page. With the argument "start" it
// answers the finger's press, else its release (as a button's click does).
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace {

struct BareSdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint32 answerOn = SDL_FINGERUP;
    bool red = false;
};

void bareSdlFrame(void* arg) {
    BareSdl& b = *static_cast<BareSdl*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == b.answerOn) b.red = !b.red;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(b.renderer, &w, &h);
    SDL_SetRenderDrawColor(b.renderer, 40, 40, 60, 255);
    SDL_RenderClear(b.renderer);
    const SDL_Rect box{w / 3, h * 3 / 8, w / 3, h / 4};
    if (b.red) SDL_SetRenderDrawColor(b.renderer, 204, 69, 77, 255);
    else SDL_SetRenderDrawColor(b.renderer, 230, 230, 230, 255);
    SDL_RenderFillRect(b.renderer, &box);
    SDL_RenderPresent(b.renderer);
}

}  // namespace

int main(int argc, char** argv) {
    static BareSdl b;
    if (argc > 1 && !std::strcmp(argv[1], "start")) b.answerOn = SDL_FINGERDOWN;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    b.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
    b.renderer = b.window ? SDL_CreateRenderer(b.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!b.renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop_arg(bareSdlFrame, &b, 0, 1);
    return 0;
}
