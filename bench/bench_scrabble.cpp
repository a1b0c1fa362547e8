// One headless frame of a letter-tile record of two 12-letter words (24 slots, 24 tiles in a clipped,
// scrolling row): with a tile held and moved over the slots every frame, against the same frame idle.
#include <benchmark/benchmark.h>

#include <string>

#include "activities/drag/ScrabbleGameHandler.h"
#include "activities/drag/ScrabbleGameManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"

using namespace dalawa;

namespace {

constexpr double kFrame = 1.0 / 60;

// Position and size are canvas pixels measured from the parent's anchors; the engine creates the
// object and the caller gets a reference to it. The last argument of createObject is true because
// rectTransform() is used here with no null check.
rt::GameObject& uiObject(rt::Engine& e, const std::string& name, rt::Transform* parent, rt::Vec2 pos, rt::Vec2 size) {
    rt::GameObject& o = e.createObject(name, parent, true);
    o.rectTransform()->anchoredPosition = pos;
    o.rectTransform()->sizeDelta = size;
    return o;
}

// The layout group places the children, so whatever is put under a row needs no position of its
// own.
rt::GameObject& row(rt::Engine& e, const std::string& name, rt::Transform* parent, rt::Vec2 pos, rt::Vec2 size) {
    rt::GameObject& o = uiObject(e, name, parent, pos, size);
    auto& layout = o.addComponent<rt::HorizontalLayoutGroup>();
    layout.spacing = 8;
    layout.childAlignment = rt::TextAlign::MiddleCenter;
    return o;
}

// The demo scene's layout: two rows of slots above, the tile strip in a 1400-wide viewport below.
struct Scene {
    // The manager and the card's image are given the addresses of these three members, so the
    // Scene has to stay alive for as long as the engine is stepped.
    ScriptableScrabbleAssets record;
    rt::Sprite tile, slot;

    explicit Scene(rt::Engine& e) {
        record.id = "scrabble/bench";
        // Twelve letters each, so 24 tiles: at the card's width of 100 and a spacing of 8 they
        // take 24 * 100 + 23 * 8 = 2584, wider than the 1400 viewport.
        record.answers = {"kaleidoscope", "refrigerator"};
        rt::GameObject& canvas = e.createObject("Canvas", nullptr, true);
        canvas.addComponent<rt::Canvas>();
        rt::Transform* c = &canvas.transform();
        uiObject(e, "Next", c, {0, 0}, {10, 10}).setTag("Next");
        rt::GameObject& templates = uiObject(e, "Templates", c, {0, 0}, {10, 10});
        rt::GameObject& card = uiObject(e, "Card", &templates.transform(), {0, 0}, {100, 100});
        card.addComponent<rt::Image>().sprite = &tile;
        card.addComponent<rt::BoxCollider2D>().size = {100, 100};
        uiObject(e, "Label", &card.transform(), {0, 0}, {100, 100}).addComponent<rt::Text>().raycastTarget = false;
        // Only the parent is switched off; the card's own active flag is left as it was.
        templates.setActive(false);
        rt::GameObject& first = row(e, "First", c, {0, 250}, {1800, 120});
        rt::GameObject& second = row(e, "Second", c, {0, 100}, {1800, 120});
        rt::GameObject& viewport = uiObject(e, "Tiles", c, {0, -250}, {1400, 160});
        viewport.addComponent<rt::Image>();
        viewport.addComponent<rt::RectMask>();
        rt::GameObject& strip = uiObject(e, "Strip", &viewport.transform(), {0, 0}, {0, 0});
        // Anchors at the viewport's corners with a zero sizeDelta make the strip fill it, and the
        // pivot on the left edge keeps that edge in place if the width changes.
        strip.rectTransform()->anchorMin = {0, 0};
        strip.rectTransform()->anchorMax = {1, 1};
        strip.rectTransform()->pivot = {0, 0.5f};
        rt::GameObject& tiles = row(e, "Row", &strip.transform(), {0, 0}, {0, 0});
        tiles.rectTransform()->anchorMin = {0, 0};
        tiles.rectTransform()->anchorMax = {1, 1};
        // The fields are set after addComponent returns, so they must all be filled in before the
        // first step below.
        auto& gm = uiObject(e, "Controller", c, {0, 0}, {1, 1}).addComponent<ScrabbleGameManager>();
        gm.slotData.list("Fap22_2") = {&record};
        gm.answerSprite = &slot;
        gm.firstRowParent = &first.transform();
        gm.secondRowParent = &second.transform();
        gm.choicesRowParent = &tiles.transform();
        gm.activityFrame = c;
        gm.cardTemplate = &card;
        gm.choicesContainerRect = strip.rectTransform();
        // Stepping here keeps the building of the board out of the timed loops.
        e.step(kFrame);
        e.step(kFrame);
    }
};

// Canvas positions count from the centre of a 1920 x 1080 screen with y upwards: (-640, -250)
// becomes (320, 290).
rt::Vec2 screenOf(rt::Vec2 canvasPos) { return {960 + canvasPos.x, 540 + canvasPos.y}; }

void BM_ScrabbleFrameIdle(benchmark::State& state) {
    rt::Engine e;
    Scene scene(e);
    for (auto _ : state) e.step(kFrame);
}
BENCHMARK(BM_ScrabbleFrameIdle);

void BM_ScrabbleFrameDragging(benchmark::State& state) {
    rt::Engine e;
    Scene scene(e);
    // The first tile of the row sits at the viewport's left end.
    e.events().queue({rt::PointerAction::Down, screenOf({-640, -250})});
    e.step(kFrame);
    // Without this check a missed press would go unnoticed and the loop would time pointer moves
    // with nothing held.
    bool held = false;
    for (auto* t : e.findAllOfType<ScrabbleGameHandler>()) held = held || t->dragging();
    if (!held) {
        state.SkipWithError("no tile was picked up");
        return;
    }
    // x climbs by 18 a frame from -700 to 722, then jumps back to -700 on the 81st.
    int i = 0;
    for (auto _ : state) {
        // Back and forth along the slots of the first row, never released.
        const float x = -700.0f + static_cast<float>(i++ % 80) * 18;
        e.events().queue({rt::PointerAction::Move, screenOf({x, 250})});
        e.step(kFrame);
    }
}
BENCHMARK(BM_ScrabbleFrameDragging);

}  // namespace

BENCHMARK_MAIN();
