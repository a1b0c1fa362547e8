// How a window's renderer is chosen: the one SDL_RENDER_DRIVER names; without one, the accelerated
// renderer where there is a GPU, else SDL's software renderer. An OpenGL that draws on the CPU counts
// as none: it would cost a context, tens of MB and a thread pool to draw what the software renderer
// draws as fast. Whether it does is probed once a run, in a child process, while the window opens.
#pragma once

#include <SDL.h>

#include <sys/types.h>

namespace dalawa::sdl::detail {

class RendererChoice {
public:
    // Before SDL's video starts: a probe in a child process must not share the display connection.
    RendererChoice();
    // Reaps a probe whose answer was not asked for (the window did not open).
    ~RendererChoice();
    RendererChoice(const RendererChoice&) = delete;
    RendererChoice& operator=(const RendererChoice&) = delete;

    // The renderer for the window, once it is open; nullptr with SDL's error.
    SDL_Renderer* createFor(SDL_Window* window);

private:
    void finish();
    bool automatic_ = false;  // no renderer named
    bool choose_ = false;     // and the OpenGL here not yet known
    pid_t probePid_ = -1;
    int probeFd_ = -1;
};

}  // namespace dalawa::sdl::detail
