// The runtime program: the benchmark screen as canvas objects, run by the engine's frame loop in
// the SDL window backend, idling the way the program does on a still screen.
//   bench_window --pictures DIR [--font FILE]
// With DALAWA_FIRST_FRAME_FD set, the backend writes "frame" to that descriptor after the first frame.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "BenchScene.h"
#include "RuntimeScene.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/sdl/SdlBackend.h"

using namespace dalawa;

int main(int argc, char** argv) {
    std::string pictures, font = bench::defaultFont();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pictures")) pictures = argv[i + 1];
        if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
    }
    bench::RuntimeScene scene(pictures);
    rt::Engine& engine = scene.engine();
    sdl::WindowOptions options;
    options.defaultFontPath = font;
    std::string error;
    auto backend = sdl::createWindowBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    engine.step(1.0 / 60);
    backend->present(engine);
    // The program's loop: nothing animates, so each pass waits for events for up to 0.25 s.
    auto last = std::chrono::steady_clock::now();
    while (backend->pollEvents(engine)) {
        const bool idle = engine.routines().runningCount() == 0 && engine.tweens().activeCount() == 0 &&
                          !engine.events().pointerDown();
        if (idle) {
            backend->waitForEvents(0.25);
            if (!backend->pollEvents(engine)) break;
        } else {
            std::this_thread::sleep_until(last + std::chrono::milliseconds(16));
        }
        const auto now = std::chrono::steady_clock::now();
        engine.step(std::min(0.25, std::chrono::duration<double>(now - last).count()));
        last = now;
        backend->present(engine);
    }
    return 0;
}
