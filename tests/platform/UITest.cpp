// Widgets: buttons and who takes their clicks, sliders, the horizontal layout, line points, canvases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "UITestSupport.h"

using namespace dalawa::rt;
using namespace dalawa::rt::uitest;

namespace {

// Checks widgets inside small scenes built anew for each case, mostly with the helpers makeCanvas
// and makeRect. Input takes the real path: pointer events are queued in screen pixels, converted
// by screenAt from canvas coordinates centred on the screen, and take effect when the engine
// steps. Layouts and root canvases are likewise settled by a step, so the tests step before
// reading positions. ClickCounter sits on a button's parent and counts the clicks that get past
// the button, which separates a click that was swallowed from one that was passed on.
class ClickCounter : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    void onPointerClick(PointerEvent&) override { ++clicks; }
};

TEST(Button, WhoTakesTheClick) {
    struct Case {
        const char* what;
        bool componentEnabled, interactable, groupInteractable;
        // Both counts are 0 when the button takes the click but does nothing with it, so a blocked
        // button does not set off whatever lies behind it.
        int buttonClicks, parentClicks;
    };
    const Case cases[] = {
        {"an able button clicks", true, true, true, 1, 0},
        {"a disabled button lets the click go on to its parent", false, true, true, 0, 1},
        {"a non-interactable button swallows the click", true, false, true, 0, 0},
        {"a non-interactable group stops the button", true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        GameObject& canvas = makeCanvas(e);
        GameObject& panel = makeRect(e, "Panel", canvas, {600, 600});
        auto& parent = panel.addComponent<ClickCounter>();
        // The group is on the parent, so the last case shows its setting reaching down to the
        // button, whose own interactable flag stays true.
        panel.addComponent<CanvasGroup>().interactable = c.groupInteractable;
        GameObject& go = makeRect(e, "Button", panel, {200, 100});
        go.addComponent<Image>();
        Button& b = go.addComponent<Button>();
        int clicks = 0;
        b.onClick.addListener([&] { ++clicks; });
        b.interactable = c.interactable;
        b.setEnabled(c.componentEnabled);
        tap(e, screenAt({0, 0}));
        EXPECT_EQ(clicks, c.buttonClicks);
        EXPECT_EQ(parent.clicks, c.parentClicks);
        // Code clicks obey the same rule.
        EXPECT_EQ(b.click(), c.buttonClicks == 1);
    }
}

TEST(Button, ColourStateFollowsPressAndInteractable) {
    Engine e;
    GameObject& canvas = makeCanvas(e);
    GameObject& go = makeRect(e, "Button", canvas, {200, 100});
    Image& image = go.addComponent<Image>();
    Button& b = go.addComponent<Button>();
    EXPECT_EQ(b.targetGraphic.get(), &image);  // taken from its own object
    EXPECT_EQ(b.stateColor(), b.normalColor);
    e.events().queue({PointerAction::Down, screenAt({0, 0})});
    // Queued events are handled only during a step. Down and Up get a step each, because the
    // pressed colour could not be seen between them otherwise.
    e.step(kFrame);
    EXPECT_EQ(b.stateColor(), b.pressedColor);
    e.events().queue({PointerAction::Up, screenAt({0, 0})});
    e.step(kFrame);
    EXPECT_EQ(b.stateColor(), b.normalColor);
    b.interactable = false;
    // No step is needed here: the state colour follows the flag at once.
    EXPECT_EQ(b.stateColor(), b.disabledColor);
    EXPECT_EQ(image.color, Color::white());  // the state never overwrites the graphic's own colour
}

TEST(Slider, ClampsAndNotifiesOnlyOnChange) {
    Engine e;
    GameObject& canvas = makeCanvas(e);
    GameObject& go = makeRect(e, "Volume", canvas, {400, 40});
    go.addComponent<Image>();
    GameObject& fill = makeRect(e, "Fill", go, {0, 0});
    GameObject& handle = makeRect(e, "Handle", go, {20, 40});
    Slider& s = go.addComponent<Slider>();
    s.maxValue = 10;
    s.wholeNumbers = true;
    s.fillRect = fill.rectTransform();
    s.handleRect = handle.rectTransform();
    std::vector<float> fired;
    s.onValueChanged.addListener([&](float v) { fired.push_back(v); });

    s.setValue(3.4f);  // rounds to 3
    s.setValue(3.2f);  // still 3: no event
    s.setValue(25);    // clamps to 10
    s.setValue(-4);    // clamps to 0
    s.setValueWithoutNotify(5);
    EXPECT_EQ(fired, (std::vector<float>{3, 10, 0}));
    // The silent setter stores the value without an event, and the checks below show that it still
    // moves the fill and the handle: 5 of 10 puts their anchors at 0.5.
    EXPECT_EQ(s.value(), 5);
    EXPECT_FLOAT_EQ(fill.rectTransform()->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(handle.rectTransform()->anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(handle.rectTransform()->anchorMax.x, 0.5f);

    // Pressing along the slider sets the value from the left edge (-200) to the right (+200).
    fired.clear();
    // The press at x = 100 lies 300 units from the left edge of a 400 unit slider, so the value is
    // 0.75 * 10 = 7.5 before rounding.
    e.events().queue({PointerAction::Down, screenAt({100, 0})});  // three quarters along
    e.events().queue({PointerAction::Move, screenAt({300, 0})});  // beyond the right end
    e.events().queue({PointerAction::Up, screenAt({300, 0})});
    // One step handles all three events in order. The move beyond the end is clamped to 10, and
    // the release there brings no third notification.
    e.step(kFrame);
    EXPECT_EQ(fired, (std::vector<float>{8, 10}));  // 7.5 rounds to 8
}

TEST(HorizontalLayoutGroup, PlacesActiveChildrenByAlignment) {
    struct Case {
        TextAlign align;
        // With expansion the 110 free units are shared equally, 36.667 to each child's slot, while
        // the child keeps its own width and is aligned inside the slot.
        bool expand;
        // Centres of the three visible children. Upper left: content starts at -200 + 20 = -180,
        // so the first centre is -130, the second -180 + 110 + 25 = -45 and the third 40. Centred,
        // all shift right by half the free space, 55. Expanded and right-aligned, the first slot
        // runs from -180 to -43.333, so its child's centre is -93.333.
        float x[3];
        // The top row sits at 50 - 5 - 20 = 25. The free height is 100 - 5 - 40 = 55, so the
        // middle is 27.5 lower, at -2.5, and the bottom 55 lower, at -30.
        float y;
    };
    // A 400 x 100 group (x -200..200, y -50..50); children 100, 50, 100 wide and 40 high, spacing 10,
    // padding 20 left and 5 top: 270 units of content, 110 free.
    const Case cases[] = {
        {TextAlign::UpperLeft, false, {-130, -45, 40}, 25},
        {TextAlign::MiddleCenter, false, {-75, 10, 95}, -2.5f},
        {TextAlign::LowerRight, true, {-93.333f, 28.333f, 150}, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Engine e;
        GameObject& canvas = makeCanvas(e);
        GameObject& row = makeRect(e, "Row", canvas, {400, 100});
        auto& group = row.addComponent<HorizontalLayoutGroup>();
        group.spacing = 10;
        group.paddingLeft = 20;
        group.paddingTop = 5;
        group.childAlignment = c.align;
        group.childForceExpandWidth = c.expand;
        GameObject& a = makeRect(e, "A", row, {100, 40});
        GameObject& hidden = makeRect(e, "Hidden", row, {300, 40});
        // An inactive child between two active ones must take neither width nor spacing; at 300
        // units wide it would visibly shift the others if it were counted.
        hidden.setActive(false);
        GameObject& b = makeRect(e, "B", row, {50, 40});
        GameObject& d = makeRect(e, "C", row, {100, 40});
        e.step(kFrame);
        const GameObject* kids[] = {&a, &b, &d};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(kids[i]->transform().localPosition().x, c.x[i], 1e-3f) << kids[i]->name();
            EXPECT_NEAR(kids[i]->transform().localPosition().y, c.y, 1e-3f) << kids[i]->name();
        }
    }
}

TEST(HorizontalLayoutGroup, MovedChildStaysUntilTheLayoutChanges) {
    Engine e;
    GameObject& canvas = makeCanvas(e);
    GameObject& row = makeRect(e, "Row", canvas, {300, 100});
    row.addComponent<HorizontalLayoutGroup>();
    GameObject& a = makeRect(e, "A", row, {100, 100});
    GameObject& b = makeRect(e, "B", row, {100, 100});
    e.step(kFrame);
    // Two children of 100 in a row of 300, packed from the left edge at -150 without spacing, have
    // their centres at -100 and 0.
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 0);
    // A dragged child follows the pointer, not its slot.
    b.transform().setLocalPosition({120, 30, 0});
    // Nothing about the row has changed, so this step must not pull the child back to its slot.
    e.step(kFrame);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 120);
    // A change of order lays the row out again.
    b.transform().setAsFirstSibling();
    e.step(kFrame);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, -100);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 0);
    // The new layout also undoes the 30 units of vertical drag.
    EXPECT_FLOAT_EQ(b.transform().localPosition().y, 0);
}

TEST(LineRenderer, PositionIndexIsGuarded) {
    Engine e;
    LineRenderer& line = e.createObject("Line").addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.setPosition(1, {1, 2, 0});
    LogCapture log;
    line.setPosition(2, {9, 9, 0});
    line.setPosition(-1, {9, 9, 0});
    // A bad index is logged and answered with a zero vector, not with the nearest point.
    EXPECT_EQ(line.getPosition(7), (Vec3{}));
    line.setPositionCount(-3);
    // One error for each bad call: two sets, one get and the negative count. The list compared
    // below shows that none of them changed the two points.
    EXPECT_EQ(log.errors().size(), 4u);
    EXPECT_TRUE(log.containsError("LineRenderer on \"Line\": position index 2 is outside the 2 positions"));
    EXPECT_EQ(line.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 0}}));
}

TEST(Canvas, RootCanvasKeepsItsRectangle) {
    Engine e;
    GameObject& canvas = makeCanvas(e);
    RectTransform& r = *canvas.rectTransform();
    EXPECT_EQ(r.size(), (Vec2{1920, 1080}));
    r.setLocalScale({1, 1, 1});
    r.anchoredPosition = {300, 0};
    // The step has to overwrite the scale and position set by hand above, because a root canvas is
    // always fitted to the screen.
    e.step(kFrame);
    EXPECT_EQ(r.localScale(), (Vec3{0.01f, 0.01f, 1}));
    EXPECT_EQ(r.position(), (Vec3{}));
    Vec2 c[4];
    r.worldCorners(c);
    // At a scale of 0.01 the 1920 x 1080 canvas is 19.2 x 10.8 world units, centred on the origin,
    // so its edges lie at -9.6 and 9.6 across and at -5.4 and 5.4 up.
    EXPECT_NEAR(c[0].x, -9.6f, 1e-5f);
    EXPECT_NEAR(c[2].y, 5.4f, 1e-5f);
}

// The shape of an activity frame: a plain root holding a canvas drawn over the scene's own canvas.
// Under a plain object a canvas is laid out as the screen and ordered by its sortingOrder; inside a
// UI object it only groups.
TEST(Canvas, UnderAPlainObjectItIsAScreenCanvasOfItsOwn) {
    Engine e;
    GameObject& field = makeCanvas(e, "Canvas", 0);
    makeRect(e, "Board", field, {1920, 1080}).addComponent<Image>();
    GameObject& frame = e.createObject("Frame");
    GameObject& front = e.createObject("Front", &frame.transform(), true);
    // Higher than the order 0 of the scene's canvas, so everything under Front is hit before
    // Board.
    front.addComponent<Canvas>().sortingOrder = 1;
    GameObject& shade = makeRect(e, "Shade", front, {1920, 1080});
    shade.addComponent<Image>();
    makeRect(e, "Back", front, {200, 100}, {-800, -450}).addComponent<Image>();
    GameObject& inner = makeRect(e, "Inner", field, {100, 100}, {300, 0});
    // Despite its higher order this canvas lies inside a UI object, so it must keep its 100 x 100
    // size and not be stretched to the screen.
    inner.addComponent<Canvas>().sortingOrder = 5;
    e.step(kFrame);

    const RectTransform& r = *front.rectTransform();
    EXPECT_EQ(r.size(), (Vec2{1920, 1080}));
    EXPECT_EQ(r.localScale(), (Vec3{0.01f, 0.01f, 1}));
    EXPECT_EQ(inner.rectTransform()->size(), (Vec2{100, 100}));

    const auto hitName = [&](Vec2 at) {
        GameObject* hit = e.events().raycast(screenAt(at));
        return hit ? hit->name() : std::string("(none)");
    };
    // Later siblings over earlier ones, the frame's canvas over the scene's.
    EXPECT_EQ(hitName({-800, -450}), "Back");
    EXPECT_EQ(hitName({0, 0}), "Shade");
    shade.setActive(false);
    // The front canvas has nothing left at the centre, so the ray goes on to the canvas behind it.
    // No step is needed after setActive.
    EXPECT_EQ(hitName({0, 0}), "Board");
    EXPECT_EQ(hitName({-800, -450}), "Back");
}

TEST(Camera, ConvertsBetweenScreenAndWorld) {
    Engine e;
    // No camera in the scene: the built-in one at the origin.
    EXPECT_TRUE(Camera::main()->isBuiltIn());
    // The middle of a 1920 x 1080 screen maps to the origin.
    EXPECT_EQ(Camera::main()->screenToWorld({960, 540, 0}), (Vec3{0, 0, 0}));
    GameObject& other = e.createObject("Other");
    // Added first and left without the tag, so the next check shows that the tag decides, not the
    // order of creation.
    other.addComponent<Camera>();
    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    Camera& main = cam.addComponent<Camera>();
    main.orthographicSize = 10.8f;  // 50 pixels per unit
    cam.transform().setPosition({1, 2, -10});
    EXPECT_EQ(Camera::main(), &main);
    // 100 pixels right of the centre are 100 / 50 = 2 units; added to the camera's x of 1 that
    // gives 3. The conversion back below must return to pixel 1060.
    const Vec3 w = main.screenToWorld({1060, 540, 0});
    EXPECT_NEAR(w.x, 3, 1e-5f);
    EXPECT_NEAR(w.y, 2, 1e-5f);
    const Vec3 s = main.worldToScreen({3, 2, 0});
    EXPECT_NEAR(s.x, 1060, 1e-3f);
    EXPECT_NEAR(s.y, 540, 1e-3f);
    cam.setActive(false);
    // With the tagged camera inactive, the untagged one is used ahead of the built-in camera.
    EXPECT_EQ(Camera::main(), other.getComponent<Camera>());
}

}  // namespace
