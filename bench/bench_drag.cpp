// One headless frame of a drag scene, 30 picture cards and 10 basket targets with colliders: with an
// item held and moved by the pointer every frame, against the same frame with nothing dragged.
// A third case moves the pointer with nothing held, to tell the input system's share from the drag's.
#include <benchmark/benchmark.h>

#include <string>

#include "activities/drag/DragToBasketHandler.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"

using namespace dalawa;

namespace {

constexpr int kItems = 30, kTargets = 10;
constexpr double kFrame = 1.0 / 60;

rt::GameObject& uiObject(rt::Engine& e, const std::string& name, rt::Transform& parent, rt::Vec2 pos, rt::Vec2 size) {
    rt::GameObject& o = e.createObject(name, &parent, true);
    o.rectTransform()->anchoredPosition = pos;
    o.rectTransform()->sizeDelta = size;
    return o;
}

// The scene: targets across the top half, cards in three rows below; the pointer starts on card 0.
void buildScene(rt::Engine& e) {
    rt::GameObject& canvas = e.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    for (int t = 0; t < kTargets; ++t) {
        rt::GameObject& o = uiObject(e, "Basket" + std::to_string(t), canvas.transform(), {-810.0f + 180 * t, 300}, {160, 160});
        o.setTag("Basket");
        o.addComponent<rt::Image>().raycastTarget = false;
        o.addComponent<rt::BoxCollider2D>().size = {160, 160};
    }
    rt::GameObject& cards = uiObject(e, "Cards", canvas.transform(), {0, 0}, {1920, 1080});
    for (int i = 0; i < kItems; ++i) {
        rt::GameObject& o = uiObject(e, "Card" + std::to_string(i), cards.transform(),
                                     {-810.0f + 180 * (i % 10), -100.0f - 150 * (i / 10)}, {140, 140});
        o.addComponent<rt::Image>();
        uiObject(e, "Picture", o.transform(), {0, 0}, {120, 120}).addComponent<rt::Image>().raycastTarget = false;
        o.addComponent<DragToBasketHandler>().SetHandlerName("card");
    }
}

rt::Vec2 screenOf(rt::Vec2 canvasPos) { return {960 + canvasPos.x, 540 + canvasPos.y}; }

void BM_FrameIdle(benchmark::State& state) {
    rt::Engine e;
    buildScene(e);
    e.step(kFrame);
    for (auto _ : state) e.step(kFrame);
}
BENCHMARK(BM_FrameIdle);

void BM_FrameDragging(benchmark::State& state) {
    rt::Engine e;
    buildScene(e);
    e.step(kFrame);
    e.events().queue({rt::PointerAction::Down, screenOf({-810, -100})});
    e.step(kFrame);
    int i = 0;
    for (auto _ : state) {
        // Back and forth over the targets, never released.
        const float x = -810.0f + static_cast<float>(i++ % 90) * 18;
        e.events().queue({rt::PointerAction::Move, screenOf({x, 250})});
        e.step(kFrame);
    }
}
BENCHMARK(BM_FrameDragging);

// The same moves with the press on empty space: what the pointer costs without a held item.
void BM_FramePointerMovingNothingHeld(benchmark::State& state) {
    rt::Engine e;
    buildScene(e);
    e.step(kFrame);
    e.events().queue({rt::PointerAction::Down, screenOf({900, 500})});
    e.step(kFrame);
    int i = 0;
    for (auto _ : state) {
        const float x = -810.0f + static_cast<float>(i++ % 90) * 18;
        e.events().queue({rt::PointerAction::Move, screenOf({x, 250})});
        e.step(kFrame);
    }
}
BENCHMARK(BM_FramePointerMovingNothingHeld);

}  // namespace

BENCHMARK_MAIN();
