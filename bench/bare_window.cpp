// The bare SDL2 program: opens the window and draws the benchmark screen with no runtime.
//   bench_bare --pictures DIR [--font FILE]   draws, then waits for events as an idle app would
//   bench_bare --screen start [--font FILE]   the same with the demo pack's first scene
//   bench_bare --make-pictures DIR            writes the picture files and exits
//   bench_bare --click on                     a rectangle that turns red or back at each click,
//                                             drawn at once (what bench_click measures)
// With DALAWA_FIRST_FRAME_FD set, writes "frame" to that descriptor after the first frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "BareSdl.h"
#include "BenchScene.h"

using namespace dalawa::bench;

namespace {

// The canvas's centre box (as bench_click clicks the centre), letterboxed into the output.
void drawClickScreen(SDL_Renderer* renderer, bool red) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect box{w / 2 - w / 6, h / 2 - h / 8, w / 3, h / 4};
    if (red) SDL_SetRenderDrawColor(renderer, 204, 69, 77, 255);
    else SDL_SetRenderDrawColor(renderer, 230, 230, 230, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderPresent(renderer);
}

int runClickScreen(SDL_Renderer* renderer) {
    bool red = false;
    drawClickScreen(renderer, red);
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return 1;
        if (e.type == SDL_QUIT) return 0;
        if (e.type == SDL_MOUSEBUTTONUP) red = !red;
        if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_WINDOWEVENT) drawClickScreen(renderer, red);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string pictures, font = defaultFont();
    bool click = false;
    BareScene::Screen screen = BareScene::Screen::Pictures;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--make-pictures")) return makePictures(argv[i + 1]) ? 0 : 1;
        if (!std::strcmp(argv[i], "--pictures")) pictures = argv[i + 1];
        if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
        if (!std::strcmp(argv[i], "--click")) click = true;
        if (!std::strcmp(argv[i], "--screen") && !std::strcmp(argv[i + 1], "start")) screen = BareScene::Screen::Start;
    }
    SDL_Window* window = bareWindow();
    SDL_Renderer* renderer = window ? bareRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
        return 1;
    }
    if (click) return runClickScreen(renderer);
    BareScene scene(renderer, screen, pictures, font);
    if (!scene.ok()) std::fprintf(stderr, "bench_bare: a picture or the font did not load\n");
    scene.draw(0);
    SDL_RenderPresent(renderer);
    if (const char* fd = std::getenv("DALAWA_FIRST_FRAME_FD")) {
        if (::write(std::atoi(fd), "frame\n", 6) < 0) return 1;
    }
    // A still screen: sleep until something happens, redraw only when the window needs it.
    for (;;) {
        SDL_WaitEventTimeout(nullptr, 250);
        SDL_Event e;
        bool redraw = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
            if (e.type == SDL_WINDOWEVENT) redraw = true;
        }
        if (redraw) {
            scene.draw(0);
            SDL_RenderPresent(renderer);
        }
    }
}
