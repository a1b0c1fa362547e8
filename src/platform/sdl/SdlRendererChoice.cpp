#include "platform/sdl/SdlRendererChoice.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/sdl/SdlBackend.h"

namespace dalawa::sdl {

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

namespace {

// Makes an OpenGL context on a hidden window of its own (the program's window never becomes an
// OpenGL one) and reads its GL_RENDERER.
std::string probeHere() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* text = getString(kGlRenderer)) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// The same in a child process: a software rasteriser keeps its threads and its tens of MB in the
// process that made a context, long after the context is gone, which is what the probe must spare.
// It can start only before video starts here (a child must not share the parent's display
// connection); the parent goes on meanwhile and reads the answer with finishProbe.
struct Probe {
    pid_t pid = -1;
    int fd = -1;
};

Probe startProbe() {
    int fds[2];
    if (SDL_WasInit(SDL_INIT_VIDEO) || ::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv("LP_NUM_THREADS", "0", 1);  // llvmpipe still names itself, without starting its threads
        const std::string found = probeHere();
        if (::write(fds[1], found.data(), found.size()) < 0) ::_exit(1);
        ::_exit(0);  // none of the parent's exit handlers
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

std::string finishProbe(Probe& probe) {
    std::string name;
    pollfd p{probe.fd, POLLIN, 0};
    char buf[256];
    while (::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::read(probe.fd, buf, sizeof buf);
        if (n <= 0) break;
        name.append(buf, static_cast<std::size_t>(n));
    }
    ::close(probe.fd);
    int status = 0;
    if (::waitpid(probe.pid, &status, WNOHANG) == 0) {
        ::kill(probe.pid, SIGKILL);  // a probe that hangs says nothing
        ::waitpid(probe.pid, &status, 0);
    }
    probe = {};
    return name;
}

// Whether the OpenGL here draws on the CPU, once known; asked once a run, by the first window.
std::optional<bool> g_openGlOnTheCpu;


// The renderer SDL_RENDER_DRIVER names, else the accelerated one unless it must not be, else the
// software one.
SDL_Renderer* createRenderer(SDL_Window* window, bool preferSoftware) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = preferSoftware || (driver && SDL_strcasecmp(driver, "software") == 0);
    SDL_Renderer* renderer = nullptr;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        // On X11 the window's pixels would otherwise go through an OpenGL texture, which costs a
        // GL context (tens of MB and a thread pool under a software GL) for nothing.
        const char* video = SDL_GetCurrentVideoDriver();
        if (video && std::strcmp(video, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace

std::string probeOpenGlRenderer() {
#ifdef __EMSCRIPTEN__
    return probeHere();  // no processes in a browser
#endif
    Probe probe = startProbe();
    return probe.pid > 0 ? finishProbe(probe) : probeHere();
}


namespace detail {

RendererChoice::RendererChoice() {
#ifdef __EMSCRIPTEN__
    automatic_ = false;  // the browser's WebGL: no process to probe it in, and it is the GPU's
#else
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    automatic_ = !driver || !*driver;
#endif
    choose_ = automatic_ && !g_openGlOnTheCpu;
    if (!choose_) return;
    Probe probe = startProbe();
    probePid_ = probe.pid;
    probeFd_ = probe.fd;
}

RendererChoice::~RendererChoice() { finish(); }

void RendererChoice::finish() {
    if (!choose_) return;
    choose_ = false;
    Probe probe{probePid_, probeFd_};
    const std::string gl = probe.pid > 0 ? finishProbe(probe) : probeHere();
    g_openGlOnTheCpu = isSoftwareRasteriser(gl);
    if (*g_openGlOnTheCpu) rt::log::info("OpenGL here draws on the CPU (" + gl + "): drawing with SDL's software renderer");
}

SDL_Renderer* RendererChoice::createFor(SDL_Window* window) {
    finish();
    return createRenderer(window, automatic_ && g_openGlOnTheCpu.value_or(false));
}

}  // namespace detail

}  // namespace dalawa::sdl
