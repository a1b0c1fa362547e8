// One headless frame of a match-lines board, eight words and eight pictures with colliders, its
// draw list built as a window would each frame: with a line being drawn to the moving pointer,
// against the same frame idle, and with seven lines already kept while the eighth is drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "activities/drag/LineHandler.h"
#include "activities/drag/LineHandlerEnd.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/UI.h"

using namespace dalawa;

namespace {

constexpr int kRows = 8;
constexpr double kFrame = 1.0 / 60;

rt::GameObject& uiObject(rt::Engine& e, const std::string& name, rt::Transform& parent, rt::Vec2 pos, rt::Vec2 size) {
    rt::GameObject& o = e.createObject(name, &parent, true);
    o.rectTransform()->anchoredPosition = pos;
    o.rectTransform()->sizeDelta = size;
    return o;
}

float rowY(int i) { return 420.0f - 120 * static_cast<float>(i); }
rt::Vec2 screenOf(rt::Vec2 canvasPos) { return {960 + canvasPos.x, 540 + canvasPos.y}; }

// Words on the left keyed "w0".."w7", pictures on the right in reverse order.
void buildScene(rt::Engine& e) {
    rt::GameObject& canvas = e.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    rt::GameObject& pictures = uiObject(e, "Pictures", canvas.transform(), {0, 0}, {1920, 1080});
    rt::GameObject& words = uiObject(e, "Words", canvas.transform(), {0, 0}, {1920, 1080});
    for (int i = 0; i < kRows; ++i) {
        rt::GameObject& end = uiObject(e, "Picture" + std::to_string(i), pictures.transform(), {500, rowY(kRows - 1 - i)}, {240, 100});
        end.addComponent<rt::Image>().raycastTarget = false;
        end.addComponent<rt::BoxCollider2D>().size = {240, 100};
        end.addComponent<LineHandlerEnd>().SetCorrectAnswer("w" + std::to_string(i));
        rt::GameObject& start = uiObject(e, "Word" + std::to_string(i), words.transform(), {-500, rowY(i)}, {300, 100});
        start.addComponent<rt::Image>();
        start.addComponent<rt::LineRenderer>().setEnabled(false);
        auto& h = start.addComponent<LineHandler>();
        h.color = rt::Gradient::twoColors(rt::Color{1, 0.6f, 0, 1}, rt::Color{0.1f, 0.5f, 0.9f, 1});
        h.SetCorrectAnswer("w" + std::to_string(i));
        uiObject(e, "Label", start.transform(), {0, 0}, {300, 100}).addComponent<rt::Text>().setText("word " + std::to_string(i));
    }
}

void frame(rt::Engine& e) {
    e.step(kFrame);
    benchmark::DoNotOptimize(rt::buildDrawList(e));
}

void joinLine(rt::Engine& e, int i) {
    e.events().queue({rt::PointerAction::Down, screenOf({-500, rowY(i)})});
    e.events().queue({rt::PointerAction::Move, screenOf({500, rowY(kRows - 1 - i)})});
    e.events().queue({rt::PointerAction::Up, screenOf({500, rowY(kRows - 1 - i)})});
    e.step(kFrame);
}

void drawLine(benchmark::State& state, int kept) {
    rt::Engine e;
    buildScene(e);
    e.step(kFrame);
    for (int i = 0; i < kept; ++i) joinLine(e, i);
    e.events().queue({rt::PointerAction::Down, screenOf({-500, rowY(kRows - 1)})});
    e.step(kFrame);
    int i = 0;
    for (auto _ : state) {
        // Back and forth over the pictures, never released.
        const float y = 420.0f - static_cast<float>(i++ % 84) * 10;
        e.events().queue({rt::PointerAction::Move, screenOf({450, y})});
        frame(e);
    }
}

void BM_LinesIdle(benchmark::State& state) {
    rt::Engine e;
    buildScene(e);
    e.step(kFrame);
    for (auto _ : state) frame(e);
}
BENCHMARK(BM_LinesIdle);

void BM_LineBeingDrawn(benchmark::State& state) { drawLine(state, 0); }
BENCHMARK(BM_LineBeingDrawn);

void BM_LineBeingDrawnOverSevenKept(benchmark::State& state) { drawLine(state, kRows - 1); }
BENCHMARK(BM_LineBeingDrawnOverSevenKept);

}  // namespace

BENCHMARK_MAIN();
