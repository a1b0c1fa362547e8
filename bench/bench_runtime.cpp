// One frame of the benchmark screen (60 pictures, 20 labels), drawn by the bare SDL2 code and by
// the runtime (engine step, draw list, SDL window backend), with the software and the accelerated
// renderer, side by side in one run. Needs a display (bench/run.sh starts Xvfb).
//
// Every measured frame moves one picture by a pixel, so that the runtime cannot skip it as an
// unchanged frame: this is the cost of a frame that really changes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BareSdl.h"
#include "BenchScene.h"
#include "RuntimeScene.h"
#include "platform/sdl/SdlBackend.h"

using namespace dalawa;

namespace {

std::string g_pictures;

// Asked for by name, so both sides draw with the same one (unasked, the runtime would pick the
// software renderer where OpenGL draws on the CPU).
void chooseRenderer(bool software) { ::setenv("SDL_RENDER_DRIVER", software ? "software" : "opengl", 1); }

void bareFrame(benchmark::State& state, bool software) {
    chooseRenderer(software);
    SDL_Window* window = bench::bareWindow();
    SDL_Renderer* renderer = window ? bench::bareRenderer(window) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        bench::BareScene scene(renderer, bench::BareScene::Screen::Pictures, g_pictures, bench::defaultFont());
        scene.draw(0);
        SDL_RenderPresent(renderer);
        int i = 0;
        for (auto _ : state) {
            scene.draw(static_cast<float>(++i % 2));
            SDL_RenderPresent(renderer);
        }
        if (!scene.ok()) state.SkipWithError("a picture or the font did not load");
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The runtime's window on the benchmark screen, with its first frame drawn; nullptr (and the
// benchmark skipped) when no window opens.
auto openRuntimeWindow(benchmark::State& state, bench::RuntimeScene& scene) {
    sdl::WindowOptions options;
    options.defaultFontPath = bench::defaultFont();
    std::string error;
    auto window = sdl::openWindow(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return window;
    }
    scene.engine().step(1.0 / 60);
    window->present(scene.engine());
    return window;
}

void runtimeFrame(benchmark::State& state, bool software) {
    chooseRenderer(software);
    bench::RuntimeScene scene(g_pictures);
    auto window = openRuntimeWindow(state, scene);
    if (!window) return;
    rt::Engine& engine = scene.engine();
    const long before = window->framesDrawn();
    int i = 0;
    for (auto _ : state) {
        scene.shift(static_cast<float>(++i % 2));
        engine.step(1.0 / 60);
        window->present(engine);
    }
    if (window->framesDrawn() - before != static_cast<long>(state.iterations()))
        state.SkipWithError("frames were skipped: the moved picture did not change the draw list");
    state.SetLabel(window->rendererName());
}

// A still screen: the frame loop's work when nothing changes (engine step, draw list, comparison).
void runtimeStillFrame(benchmark::State& state) {
    chooseRenderer(true);
    bench::RuntimeScene scene(g_pictures);
    auto window = openRuntimeWindow(state, scene);
    if (!window) return;
    rt::Engine& engine = scene.engine();
    for (auto _ : state) {
        window->pollEvents(engine);
        engine.step(1.0 / 60);
        window->present(engine);
    }
    state.counters["drawn"] = static_cast<double>(window->framesDrawn());
}

BENCHMARK(runtimeStillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bareFrame, software, true)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK_CAPTURE(runtimeFrame, software, true)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK_CAPTURE(bareFrame, accelerated, false)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK_CAPTURE(runtimeFrame, accelerated, false)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("DALAWA_BENCH_PICTURES")) g_pictures = dir;
    if (g_pictures.empty()) {
        g_pictures = (std::filesystem::temp_directory_path() / "dalawa-bench-pictures").string();
        std::filesystem::create_directories(g_pictures);
        if (!bench::makePictures(g_pictures)) return 1;
    }
    ::setenv("SDL_RENDER_VSYNC", "0", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
