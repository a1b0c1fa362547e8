// Pointer dispatch: raycast targets, blocking overlays, bubbling, drag order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "UITestSupport.h"

using namespace dalawa::rt;
using namespace dalawa::rt::uitest;

namespace {

// Records every pointer call it gets, with the pointer's screen x.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    std::vector<std::string>* calls = nullptr;
    std::string label;
    std::vector<PointerEvent> events;
    void note(const char* what, PointerEvent& e) {
        calls->push_back(label + what + ":" + std::to_string(static_cast<int>(e.position.x)));
        events.push_back(e);
    }
    void onPointerDown(PointerEvent& e) override { note("down", e); }
    void onPointerUp(PointerEvent& e) override { note("up", e); }
    void onPointerClick(PointerEvent& e) override { note("click", e); }
    void onBeginDrag(PointerEvent& e) override { note("begin", e); }
    void onDrag(PointerEvent& e) override { note("drag", e); }
    void onEndDrag(PointerEvent& e) override { note("end", e); }
};

using Calls = std::vector<std::string>;

TEST(Input, BlockingOverlaySwallowsTapsUntilItStopsBlocking) {
    Engine e;
    // The overlay's canvas comes first in the hierarchy: only its sorting order puts it on top.
    GameObject& overlayCanvas = makeCanvas(e, "Loading", 100);
    GameObject& gameCanvas = makeCanvas(e, "Canvas", 0);
    GameObject& button = makeRect(e, "Button", gameCanvas, {200, 100});
    button.addComponent<Image>();
    int clicks = 0;
    button.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    auto& group = overlayCanvas.addComponent<CanvasGroup>();
    group.alpha = 0;  // invisible, yet it blocks
    GameObject& cover = makeRect(e, "Cover", overlayCanvas, {1920, 1080});
    cover.addComponent<Image>().color = Color::clear();

    EXPECT_EQ(e.events().raycast(screenAt({0, 0})), &cover);
    tap(e, screenAt({0, 0}));
    EXPECT_EQ(clicks, 0);

    group.blocksRaycasts = false;
    EXPECT_EQ(e.events().raycast(screenAt({0, 0})), &button);
    tap(e, screenAt({0, 0}));
    EXPECT_EQ(clicks, 1);

    // Outside the button nothing is hit.
    EXPECT_EQ(e.events().raycast(screenAt({150, 0})), nullptr);
    tap(e, screenAt({150, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST(Input, TapOnALabelBubblesToItsButton) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& button = makeRect(e, "Answer", canvas, {300, 120});
    button.addComponent<Image>();
    int clicks = 0;
    button.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    GameObject& label = makeRect(e, "Label", button, {300, 120});
    Text& text = label.addComponent<Text>();
    text.setText("Apple");

    // By default a label is no target: the button's picture is hit.
    EXPECT_EQ(e.events().raycast(screenAt({10, 10})), &button);
    // A label that is a target is hit, and the tap still reaches the button above it.
    text.raycastTarget = true;
    EXPECT_EQ(e.events().raycast(screenAt({10, 10})), &label);
    tap(e, screenAt({10, 10}));
    EXPECT_EQ(clicks, 1);
    // Hidden or disabled graphics are no targets.
    text.setEnabled(false);
    EXPECT_EQ(e.events().raycast(screenAt({10, 10})), &button);
    button.setActive(false);
    EXPECT_EQ(e.events().raycast(screenAt({10, 10})), nullptr);
}

TEST(Input, RotatedTargetIsHitOnlyInsideItsRectangle) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& card = makeRect(e, "Card", canvas, {200, 20});
    card.addComponent<Image>();
    card.transform().setLocalEulerAngles({0, 0, 90});  // now 20 wide and 200 high
    EXPECT_EQ(e.events().raycast(screenAt({0, 90})), &card);
    EXPECT_EQ(e.events().raycast(screenAt({90, 0})), nullptr);
}

TEST(Input, MaskedChildrenAreHitOnlyInsideTheMask) {
    // A strip 400 wide holding a tile row that runs past its right edge, over a background button.
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& behind = makeRect(e, "Behind", canvas, {1920, 1080});
    behind.addComponent<Image>();
    GameObject& strip = makeRect(e, "Strip", canvas, {400, 200});
    strip.addComponent<RectMask>();
    GameObject& row = makeRect(e, "Row", strip, {800, 100}, {200, 0});  // x from -200 to 600
    GameObject& tile = makeRect(e, "Tile", row, {800, 100});
    tile.addComponent<Image>();
    GameObject& inner = makeRect(e, "Inner", row, {300, 300}, {-200, 0});  // held by a nested mask
    inner.addComponent<RectMask>();
    GameObject& deep = makeRect(e, "Deep", inner, {600, 600});  // larger than both masks
    deep.addComponent<Image>();

    EXPECT_EQ(e.events().raycast(screenAt({170, 0})), &tile);
    EXPECT_EQ(e.events().raycast(screenAt({400, 0})), &behind);  // on the tile, but outside the strip
    EXPECT_EQ(e.events().raycast(screenAt({-100, 0})), &deep);
    // Inside the inner mask but outside the strip; inside the strip but outside the inner mask.
    EXPECT_EQ(e.events().raycast(screenAt({0, 120})), &behind);
    EXPECT_EQ(e.events().raycast(screenAt({-180, 20})), &tile);
    // Taps take the same path: the tile outside the strip does not get the click.
    int clicks = 0;
    tile.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    tap(e, screenAt({400, 0}));
    tap(e, screenAt({170, 0}));
    EXPECT_EQ(clicks, 1);

    strip.getComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(e.events().raycast(screenAt({400, 0})), &tile);
}

TEST(Input, DragEventsComeInOrderAndClickNeedsTheSameTarget) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& item = makeRect(e, "Item", canvas, {200, 200});
    item.addComponent<Image>();
    Calls calls;
    Recorder& rec = item.addComponent<Recorder>();
    rec.calls = &calls;
    rec.label = "item.";

    // Moves with nothing pressed do nothing.
    e.events().queue({PointerAction::Move, screenAt({0, 0})});
    e.step(kFrame);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(e.events().pointerDown());

    e.events().queue({PointerAction::Down, screenAt({0, 0})});
    e.step(kFrame);
    EXPECT_TRUE(e.events().pointerDown());
    e.events().queue({PointerAction::Move, screenAt({40, 0})});
    e.events().queue({PointerAction::Move, screenAt({90, 0})});
    e.events().queue({PointerAction::Up, screenAt({90, 0})});
    e.step(kFrame);
    EXPECT_FALSE(e.events().pointerDown());
    EXPECT_EQ(calls, (Calls{"item.down:960", "item.begin:1000", "item.drag:1000", "item.drag:1050", "item.up:1050",
                            "item.end:1050", "item.click:1050"}));
    const PointerEvent& lastDrag = rec.events[3];
    EXPECT_EQ(lastDrag.delta, (Vec2{50, 0}));
    EXPECT_EQ(lastDrag.pressPosition, screenAt({0, 0}));
    EXPECT_EQ(lastDrag.pressed.get(), &item);
    EXPECT_NEAR(lastDrag.world().x, 0.9f, 1e-5f);
    EXPECT_NEAR(lastDrag.world().y, 0.0f, 1e-5f);

    // Released away from the item: the up still goes to it, but there is no click.
    calls.clear();
    e.events().queue({PointerAction::Down, screenAt({0, 0})});
    e.events().queue({PointerAction::Up, screenAt({500, 0})});
    e.step(kFrame);
    EXPECT_EQ(calls, (Calls{"item.down:960", "item.up:1460"}));
}

// A cancelled press ends where the pointer last was, marked cancelled, and never clicks; a second
// cancel or a move after it does nothing.
TEST(Input, CancelEndsThePressWithoutAClick) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& item = makeRect(e, "Item", canvas, {200, 200});
    item.addComponent<Image>();
    Calls calls;
    Recorder& rec = item.addComponent<Recorder>();
    rec.calls = &calls;
    rec.label = "item.";
    e.events().queue({PointerAction::Down, screenAt({0, 0})});
    e.events().queue({PointerAction::Move, screenAt({30, 0})});
    e.events().queue({PointerAction::Cancel, screenAt({700, 0})});
    e.events().queue({PointerAction::Cancel, screenAt({700, 0})});
    e.events().queue({PointerAction::Move, screenAt({60, 0})});
    e.step(kFrame);
    EXPECT_FALSE(e.events().pointerDown());
    EXPECT_EQ(calls, (Calls{"item.down:960", "item.begin:990", "item.drag:990", "item.up:990", "item.end:990"}));
    ASSERT_EQ(rec.events.size(), 5u);
    EXPECT_FALSE(rec.events[2].cancelled);
    EXPECT_TRUE(rec.events[3].cancelled);
    EXPECT_TRUE(rec.events[4].cancelled);
}

// A watcher of the press (a hold that speaks a word) sees which press is in progress, what it hit
// and how far it moved; ending it from outside is a cancel: the later release clicks nothing.
TEST(Input, APressCanBeWatchedAndEndedFromOutside) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& item = makeRect(e, "Item", canvas, {200, 200});
    item.addComponent<Image>();
    Calls calls;
    Recorder& rec = item.addComponent<Recorder>();
    rec.calls = &calls;
    rec.label = "item.";
    EventSystem& ev = e.events();
    const auto before = ev.pressCount();
    EXPECT_EQ(ev.pressedHit(), nullptr);
    ev.queue({PointerAction::Down, screenAt({0, 0})});
    ev.queue({PointerAction::Move, screenAt({20, 0})});
    e.step(kFrame);
    EXPECT_EQ(ev.pressCount(), before + 1);
    EXPECT_EQ(ev.pressedHit(), &item);
    EXPECT_TRUE(ev.dragging());
    EXPECT_EQ(ev.pointerPosition() - ev.pressPosition(), (Vec2{20, 0}));

    ev.cancelPress();
    EXPECT_FALSE(ev.pointerDown());
    EXPECT_EQ(ev.pressedHit(), nullptr);
    ev.queue({PointerAction::Move, screenAt({60, 0})});
    ev.queue({PointerAction::Up, screenAt({60, 0})});
    e.step(kFrame);
    EXPECT_EQ(calls, (Calls{"item.down:960", "item.begin:980", "item.drag:980", "item.up:980", "item.end:980"}));
    ASSERT_EQ(rec.events.size(), 5u);
    EXPECT_TRUE(rec.events[3].cancelled);
    ev.cancelPress();  // with no press, nothing
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Input, HandlersAreFoundUpTheChainPerKind) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas", 0);
    GameObject& parent = makeRect(e, "Parent", canvas, {400, 400});
    GameObject& child = makeRect(e, "Child", parent, {100, 100});
    child.addComponent<Image>();
    Calls calls;
    Recorder& up = parent.addComponent<Recorder>();
    up.calls = &calls;
    up.label = "parent.";
    Recorder& own = child.addComponent<Recorder>();
    own.calls = &calls;
    own.label = "child.";

    tap(e, screenAt({0, 0}));
    EXPECT_EQ(calls, (Calls{"child.down:960", "child.up:960", "child.click:960"}));

    // A disabled handler is skipped: the press goes on to the parent.
    calls.clear();
    own.setEnabled(false);
    tap(e, screenAt({0, 0}));
    EXPECT_EQ(calls, (Calls{"parent.down:960", "parent.up:960", "parent.click:960"}));
}

}  // namespace
