// The runtime's own work, headless (no window, the virtual clock): loading and entering a scene of
// 500 objects from a content pack, one frame of that scene with 100 running routines and 50 tweens,
// and ten minutes of virtual time of it. bench/run.sh puts the three in its table.
//   dalawa_logic_bench [Google Benchmark options]
//   dalawa_logic_bench --frames N   only N busy frames and nothing else, for callgrind to count
//                                   the instructions of Engine::step
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace dalawa;
namespace fs = std::filesystem;
using rt::Json;

namespace {

constexpr int kRows = 12, kCardsPerRow = 10;   // 120 cards of 3 objects each
constexpr int kPanelImages = 50, kBodies = 74;  // with the roots, rows and panel: 500 objects
constexpr int kRoutines = 100, kTweens = 50;
constexpr double kFrame = 1.0 / 60;

Json rect(float x, float y, float w, float h) {
    return {{"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

Json card(int row, int i) {
    Json label = {{"name", "Label"}, {"rect", rect(0, -60, 160, 40)},
                  {"components", {{{"type", "Text"}, {"text", "Card " + std::to_string(row * kCardsPerRow + i)},
                                   {"fontSize", 28}, {"alignment", "MiddleCenter"}}}}};
    Json picture = {{"name", "Picture"}, {"rect", rect(0, 10, 120, 90)},
                    {"components", {{{"type", "Image"}, {"raycastTarget", false}, {"preserveAspect", true}}}}};
    return {{"name", "Card" + std::to_string(i)},
            {"rect", rect(0, 0, 160, 150)},
            {"components", {{{"type", "Image"}, {"color", "#FFF4D6"}}, {{"type", "Button"}}}},
            {"children", {label, picture}}};
}

// The scene file: a camera, a canvas of 12 laid-out rows of 10 cards (picture, label, button),
// a faded panel of 50 pictures, and 74 world objects with colliders.
Json sceneJson() {
    Json rows = Json::array();
    for (int r = 0; r < kRows; ++r) {
        Json cards = Json::array();
        for (int i = 0; i < kCardsPerRow; ++i) cards.push_back(card(r, i));
        rows.push_back({{"name", "Row" + std::to_string(r)},
                        {"rect", rect(0, 480.0f - 80.0f * r, 1800, 160)},
                        {"components", {{{"type", "HorizontalLayoutGroup"}, {"spacing", 10}, {"childAlignment", "MiddleCenter"}}}},
                        {"children", cards}});
    }
    Json pictures = Json::array();
    for (int i = 0; i < kPanelImages; ++i)
        pictures.push_back({{"name", "Picture" + std::to_string(i)},
                            {"rect", rect(-900.0f + 36.0f * i, 0, 32, 32)},
                            {"components", {{{"type", "Image"}}}}});
    rows.push_back({{"name", "Panel"},
                    {"rect", rect(0, 0, 1920, 1080)},
                    {"components", {{{"type", "CanvasGroup"}, {"alpha", 0.5}}}},
                    {"children", pictures}});
    Json bodies = Json::array();
    for (int i = 0; i < kBodies; ++i)
        bodies.push_back({{"name", "Body" + std::to_string(i)},
                          {"transform", {{"position", {-9.0f + 0.25f * i, 0.0f}}}},
                          {"components", {{{"type", "BoxCollider2D"}, {"size", {0.2, 0.2}}}}}});
    return {{"objects",
             {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"transform", {{"position", {0, 0, -10}}}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 5.4}}}}},
              {{"name", "Canvas"}, {"rect", rect(0, 0, 1920, 1080)}, {"components", {{{"type", "Canvas"}}}}, {"children", rows}},
              {{"name", "World"}, {"children", bodies}}}}};
}

// The pack's folder, kept for the run: a scene file is read when the scene is first built.
struct PackFolder {
    const fs::path dir = fs::temp_directory_path() / ("dalawa-bench-logic-" + std::to_string(::getpid()));
    ~PackFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// The pack, written once to a temporary folder and loaded.
const rt::ContentPack& pack() {
    static PackFolder folder;
    static std::unique_ptr<rt::ContentPack> loaded = [] {
        const fs::path& dir = folder.dir;
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": [{"index": 0, "name": "Big", "file": "scenes/Big.json"}]})";
        std::ofstream(dir / "settings.json") << R"({"tags": []})";
        std::ofstream(dir / "scenes" / "Big.json") << sceneJson().dump();
        std::vector<rt::ContentError> errors;
        auto p = rt::ContentPack::load(dir.string(), errors);
        for (const auto& e : errors) rt::log::error(e.str());
        return p;
    }();
    return *loaded;
}

// A live scene with its routines and tweens; each frame the routines touch what an activity's do.
class BusyScene {
public:
    explicit BusyScene(benchmark::State& state) : BusyScene() {
        if (!ok_) state.SkipWithError("the benchmark scene did not load with 500 objects");
    }
    BusyScene() {
        engine_.setContent(&pack());
        engine_.scenes().setPack(&pack());
        ok_ = engine_.scenes().loadSceneNow("Big") && countObjects() == 500;
        if (!ok_) return;
        engine_.step(kFrame);
        std::vector<rt::GameObject*> cards;
        engine_.forEachObject([&](rt::GameObject& o) {
            if (o.name().rfind("Card", 0) == 0) cards.push_back(&o);
        });
        for (int i = 0; i < kRoutines; ++i) {
            rt::GameObject& owner = *cards[static_cast<std::size_t>(i) % cards.size()];
            // Half count frames (a timer), half wait and change a label (a timed step of an activity).
            if (i % 2 == 0) rt::startRoutine(everyFrame(counter_), &owner);
            else rt::startRoutine(everyWhile(*owner.transform().child(0)->gameObject().getComponent<rt::Text>(), 0.1 + 0.01 * i), &owner);
        }
        for (int i = 0; i < kTweens; ++i) bounce(*cards[static_cast<std::size_t>(i) * 2 % cards.size()]->transform().child(1), i);
        engine_.step(kFrame);
    }

    rt::Engine& engine() { return engine_; }
    bool ok() const { return ok_; }
    std::size_t routines() { return engine_.routines().runningCount(); }
    int tweens() { return engine_.tweens().activeCount(); }

private:
    static rt::Routine everyFrame(long& counter) {
        for (;;) {
            ++counter;
            co_await rt::nextFrame();
        }
    }
    static rt::Routine everyWhile(rt::Text& label, double seconds) {
        for (int n = 0;; ++n) {
            co_await rt::wait(seconds);
            label.setText(n % 2 ? "Tama!" : "Subukan muli");
        }
    }
    // Moves the picture up and down for ever, one tween at a time.
    void bounce(rt::Transform& t, int i) {
        const float to = (t.localPosition().y > 10) ? 10 : 40;
        engine_.tweens().localMoveY(t, to, 0.5f + 0.02f * static_cast<float>(i)).onComplete([this, &t, i] { bounce(t, i); });
    }
    int countObjects() const {
        int n = 0;
        engine_.forEachObject([&](rt::GameObject&) { ++n; });
        return n;
    }

    rt::Engine engine_;
    bool ok_ = false;
    long counter_ = 0;
};

// Builds the scene from the pack and enters it, replacing the one before, up to its first frame.
void loadAndEnter(benchmark::State& state) {
    rt::Engine engine;
    engine.setContent(&pack());
    engine.scenes().setPack(&pack());
    rt::LogCapture quiet;  // "Entered scene" lines are not the measure
    for (auto _ : state) {
        if (!engine.scenes().loadSceneNow("Big")) {
            state.SkipWithError("the benchmark scene did not load");
            return;
        }
        engine.step(kFrame);
    }
}

void busyFrame(benchmark::State& state) {
    rt::LogCapture quiet;
    BusyScene scene(state);
    if (!scene.ok()) return;
    for (auto _ : state) scene.engine().step(kFrame);
    if (scene.routines() != kRoutines || scene.tweens() != kTweens) state.SkipWithError("routines or tweens stopped");
}

void tenMinutes(benchmark::State& state) {
    rt::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BusyScene>(state);
        if (!scene->ok()) return;
        state.ResumeTiming();
        scene->engine().advance(600);
        state.PauseTiming();
        if (scene->routines() != kRoutines || scene->tweens() != kTweens) state.SkipWithError("routines or tweens stopped");
        scene.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(loadAndEnter)->Unit(benchmark::kMicrosecond);
BENCHMARK(busyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--frames") {
        rt::LogCapture quiet;
        BusyScene scene;
        if (!scene.ok()) return 1;
        for (long n = std::atol(argv[2]); n > 0; --n) scene.engine().step(kFrame);
        return scene.routines() == kRoutines && scene.tweens() == kTweens ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
