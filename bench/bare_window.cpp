// The bare SDL2 program: opens the window and draws the benchmark screen with no runtime.
//   bench_bare --pictures DIR [--font FILE]   draws, then waits for events as an idle app would
//   bench_bare --screen start [--font FILE]   the same with the demo pack's first scene
//   bench_bare --make-pictures DIR            writes the picture files and exits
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

int main(int argc, char** argv) {
    std::string pictures, font = defaultFont();
    BareScene::Screen screen = BareScene::Screen::Pictures;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--make-pictures")) return makePictures(argv[i + 1]) ? 0 : 1;
        if (!std::strcmp(argv[i], "--pictures")) pictures = argv[i + 1];
        if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
        if (!std::strcmp(argv[i], "--screen") && !std::strcmp(argv[i + 1], "start")) screen = BareScene::Screen::Start;
    }
    SDL_Window* window = bareWindow();
    SDL_Renderer* renderer = window ? bareRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
        return 1;
    }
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
