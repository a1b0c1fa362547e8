// The draw list: order, canvas pixel coordinates, colours, what is left out, the offscreen hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "UITestSupport.h"

using namespace dalawa::rt;
using uitest::makeCanvas;

namespace {

// Adds a child object with a picture under parent. size is in canvas pixels, and at is an offset
// from the parent's centre with y pointing up, while the draw list counts y downwards: at (300,
// 200) on the 1920 x 1080 canvas puts the centre at (960 + 300, 540 - 200) = (1260, 340). The
// returned Image lets a test set the colour or reach the object in the same statement.
Image& makeImage(Engine& e, const std::string& name, GameObject& parent, Vec2 size = {100, 100}, Vec2 at = {}) {
    GameObject& o = e.createObject(name, &parent.transform(), true);
    o.rectTransform()->sizeDelta = size;
    o.rectTransform()->anchoredPosition = at;
    return o.addComponent<Image>();
}

// Corners are compared in the picture's own order, not by where they land on the canvas, so a
// turned picture is told apart from an unturned one covering the same pixels. The reference to an
// array of four makes the compiler refuse any other count.
void expectCorners(const Vec2 (&c)[4], Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl) {
    const Vec2 want[4] = {tl, tr, br, bl};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
}

// The edges are canvas pixels with y growing downwards, so top is the smaller of the two heights.
void expectClip(const DrawClip& c, float left, float top, float right, float bottom) {
    EXPECT_TRUE(c.on);
    EXPECT_NEAR(c.left, left, 1e-3f);
    EXPECT_NEAR(c.top, top, 1e-3f);
    EXPECT_NEAR(c.right, right, 1e-3f);
    EXPECT_NEAR(c.bottom, bottom, 1e-3f);
}

// The colours of the quads, to tell them apart by a red channel set per image.
std::vector<float> reds(const DrawList& list) {
    std::vector<float> out;
    // Texts and lines are skipped, and the order of the list is kept, so the result shows the draw
    // order of the pictures alone.
    for (const DrawItem& i : list.items)
        if (i.kind == DrawItem::Kind::Quad) out.push_back(i.quad.color.r);
    return out;
}

TEST(DrawList, CornersAreCanvasPixelsFromTheTopLeft) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    makeImage(e, "Centre", canvas);
    // Unturned, this picture would cover 1160..1360 x 290..390. The quarter turn swaps its width
    // and height about the same centre, giving 1210..1310 x 240..440.
    Image& tall = makeImage(e, "Turned", canvas, {200, 100}, {300, 200});
    tall.transform().setLocalEulerAngles({0, 0, 90});

    const DrawList list = buildDrawList(e);
    ASSERT_EQ(list.items.size(), 2u);
    // A 100 x 100 picture in the middle of the canvas: 960 - 50 = 910 to 1010 across, 540 - 50 =
    // 490 to 590 down.
    expectCorners(list.items[0].quad.corners, {910, 490}, {1010, 490}, {1010, 590}, {910, 590});
    // Turned a quarter to the left about its centre (1260, 340): the picture's top edge is now on the left.
    expectCorners(list.items[1].quad.corners, {1210, 440}, {1210, 240}, {1310, 240}, {1310, 440});
}

TEST(DrawList, OrderFollowsSortingOrderThenHierarchy) {
    Engine e;
    // Created first but with the higher sorting order, so its picture must still come last.
    // Creation order alone would put it first.
    GameObject& top = makeCanvas(e, "Top", 5);
    GameObject& game = makeCanvas(e, "Game", 0);
    makeImage(e, "T", top).color.r = 0.9f;
    makeImage(e, "A", game).color.r = 0.1f;
    Image& b = makeImage(e, "B", game);
    b.color.r = 0.2f;
    // A child is drawn right after its parent and before the parent's next sibling, which is why
    // 0.3 is expected between 0.2 and 0.4.
    makeImage(e, "BChild", b.gameObject()).color.r = 0.3f;
    makeImage(e, "C", game).color.r = 0.4f;
    EXPECT_EQ(reds(buildDrawList(e)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));
    // Moving B behind C takes its child along: 0.2 and 0.3 stay together after 0.4. The other
    // canvas is not affected.
    b.transform().setAsLastSibling();
    EXPECT_EQ(reds(buildDrawList(e)), (std::vector<float>{0.1f, 0.4f, 0.2f, 0.3f, 0.9f}));
}

TEST(DrawList, ColoursCarryGroupAlphaAndButtonStateAndHiddenThingsAreLeftOut) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    GameObject& panel = e.createObject("Panel", &canvas.transform(), true);
    // The group's alpha multiplies the alpha of what is beneath it.
    panel.addComponent<CanvasGroup>().alpha = 0.5f;
    Image& tinted = makeImage(e, "Button", panel);
    tinted.color = {1, 0, 0, 1};
    Button& button = tinted.gameObject().addComponent<Button>();
    // The button component stays enabled here but cannot be clicked, which gives its picture the
    // disabled tint. That is a different state from the setEnabled(false) at the end of the test.
    button.interactable = false;
    // From here on, each picture is left out for a different reason: an inactive object, a
    // disabled component, a fully transparent colour, and a group above it whose alpha is 0.
    makeImage(e, "Hidden", panel).gameObject().setActive(false);
    makeImage(e, "Disabled", panel).setEnabled(false);
    makeImage(e, "Clear", panel).color = Color::clear();
    GameObject& faded = e.createObject("Faded", &canvas.transform(), true);
    faded.addComponent<CanvasGroup>().alpha = 0;
    makeImage(e, "UnderFaded", faded);

    const DrawList list = buildDrawList(e);
    // Five pictures were made and one is left. The assertion also guards the indexing of items[0]
    // below.
    ASSERT_EQ(list.items.size(), 1u);
    const Color c = list.items[0].quad.color;
    // The tint multiplies the picture's colour: red is 1 x 200/255 and green stays 0. Alpha is 1 x
    // 128/255 from the tint, then x 0.5 from the group, about 0.251.
    EXPECT_NEAR(c.r, 200 / 255.0f, 1e-5f);
    EXPECT_NEAR(c.g, 0, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f * 128 / 255.0f, 1e-5f);
    // The tint goes into the draw list and not into the component. If it were written back, every
    // further build would darken the picture again.
    EXPECT_EQ(tinted.color, (Color{1, 0, 0, 1}));

    // A disabled button leaves its picture's colour alone.
    button.setEnabled(false);
    // interactable is still false, yet alpha is back to 1 x 0.5, the group's share alone.
    EXPECT_NEAR(buildDrawList(e).items[0].quad.color.a, 0.5f, 1e-5f);
}

TEST(DrawList, TextAndLinesAndTheBackground) {
    Engine e;
    GameObject& camera = e.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>().backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    GameObject& canvas = makeCanvas(e, "Canvas");
    GameObject& label = e.createObject("Label", &canvas.transform(), true);
    label.rectTransform()->sizeDelta = {400, 100};
    label.transform().setLocalScale({1.5f, 1.5f, 1});
    Text& text = label.addComponent<Text>();
    text.setText("Ni\xC3\xB1o <color=#05A461>3</color>");
    text.alignment = TextAlign::MiddleCenter;
    GameObject& holder = e.createObject("Line", &canvas.transform(), true);
    LineRenderer& line = holder.addComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {1, 1, 0}};
    line.endWidth = 0.2f;
    line.colorGradient = {{{1, {0, 1, 0, 1}}, {0, Color::white()}, {0.5f, {1, 0, 0, 0.5f}}}};
    holder.addComponent<CanvasGroup>().alpha = 0.5f;
    e.createObject("Empty", &canvas.transform(), true).addComponent<Text>();  // no text: nothing drawn

    const DrawList list = buildDrawList(e);
    EXPECT_EQ(list.clear, (Color{0.2f, 0.3f, 0.4f, 1}));
    ASSERT_EQ(list.items.size(), 2u);
    const DrawText& t = list.items[0].text;
    EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Text);
    EXPECT_EQ(t.text, text.text());
    EXPECT_FLOAT_EQ(t.fontSize, 36 * 1.5f);
    EXPECT_EQ(t.color, Color::black());
    EXPECT_EQ(t.align, TextAlign::MiddleCenter);
    EXPECT_FALSE(t.plain);
    expectCorners(t.corners, {660, 465}, {1260, 465}, {1260, 615}, {660, 615});
    text.setPlainText("<color=#FFFFFF>Ana");  // typed: drawn as it is
    EXPECT_TRUE(buildDrawList(e).items[0].text.plain);
    const DrawLine& l = list.items[1].line;
    EXPECT_EQ(list.items[1].kind, DrawItem::Kind::Line);
    ASSERT_EQ(l.points.size(), 2u);
    EXPECT_NEAR(l.points[1].x, 1060, 1e-3f);
    EXPECT_NEAR(l.points[1].y, 440, 1e-3f);
    EXPECT_FLOAT_EQ(l.startWidth, 10);
    EXPECT_FLOAT_EQ(l.endWidth, 20);
    // The gradient's keys as they are, each alpha taken down by the group's.
    EXPECT_EQ(l.gradient, (Gradient{{{1, {0, 1, 0, 0.5f}}, {0, {1, 1, 1, 0.5f}}, {0.5f, {1, 0, 0, 0.25f}}}}));

    // A line with fewer than two points draws nothing; a hidden camera leaves the built-in one.
    line.setPositionCount(1);
    camera.setActive(false);
    const DrawList after = buildDrawList(e);
    EXPECT_EQ(after.items.size(), 1u);
    EXPECT_EQ(after.clear, Color::black());
}

TEST(DrawList, MasksClipTheirDescendantsToTheIntersectionOfTheirRectangles) {
    // The tree is Strip (mask) > Tile > Inner (mask) > Deep, with Outside beside Strip. Each
    // picture has its own red, so the list can be checked by colour before the clips are read by
    // index.
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    Image& strip = makeImage(e, "Strip", canvas, {400, 200});  // canvas pixels 760..1160 x 440..640
    strip.gameObject().addComponent<RectMask>();
    // Its centre is 200 right of the strip's, at 1160, so it covers 760..1560 and sticks out of
    // the strip on the right. It is still listed whole, and the clip does the cutting.
    Image& tile = makeImage(e, "Tile", strip.gameObject(), {800, 100}, {200, 0});
    tile.color.r = 0.2f;
    Image& inner = makeImage(e, "Inner", tile.gameObject(), {100, 400}, {-300, 0});  // 810..910 x 340..740
    inner.color.r = 0.3f;
    inner.gameObject().addComponent<RectMask>();
    Image& deep = makeImage(e, "Deep", inner.gameObject());
    deep.color.r = 0.4f;
    makeImage(e, "Outside", canvas).color.r = 0.5f;

    DrawList list = buildDrawList(e);
    // The leading 1 is the strip itself, whose colour was left at its default. This must stop the
    // test on failure, since the lines below index five items.
    ASSERT_EQ(reds(list), (std::vector<float>{1, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_FALSE(list.items[0].clip.on);  // the mask's own picture is not cut
    expectClip(list.items[1].clip, 760, 440, 1160, 640);
    // Inner has a mask of its own, but a mask applies to descendants, so Inner is cut by the strip
    // alone.
    expectClip(list.items[2].clip, 760, 440, 1160, 640);
    // The overlap of both masks: the sides come from Inner (810..910), the top and bottom from the
    // strip (440..640), because Inner reaches from 340 to 740.
    expectClip(list.items[3].clip, 810, 440, 910, 640);
    EXPECT_FALSE(list.items[4].clip.on);

    // Nested masks that do not overlap leave nothing of what is beneath both.
    inner.gameObject().rectTransform()->anchoredPosition = {700, 0};
    // Deep (0.4) is gone because its clip is empty. Inner (0.3) lies outside the strip too but
    // stays in the list, since the one clip it carries is not empty.
    EXPECT_EQ(reds(buildDrawList(e)), (std::vector<float>{1, 0.2f, 0.3f, 0.5f}));
    // A disabled mask cuts nothing.
    strip.gameObject().getComponent<RectMask>()->setEnabled(false);
    list = buildDrawList(e);
    EXPECT_FALSE(list.items[1].clip.on);
    // Deep is back and cut by Inner alone, now over Inner's full height of 340..740.
    expectClip(list.items[3].clip, 1810, 340, 1910, 740);
}

TEST(DrawList, OffscreenRendererIsAnInstalledHook) {
    DrawList list;
    std::string error;
    // The hook is shared by the whole process, so it is cleared first: the failure below must not
    // depend on what ran before.
    setOffscreenRenderer({});
    EXPECT_FALSE(renderOffscreen(list, "/tmp/none.png", error));
    EXPECT_EQ(error, "no offscreen renderer is installed");
    std::string seen;
    int width = 0, height = 0;
    // The hook captures locals of this test by reference. It must be removed before they go out of
    // scope, which the last line does.
    setOffscreenRenderer([&](const DrawList&, const std::string& file, std::string&, int w, int h) {
        seen = file;
        width = w;
        height = h;
        return true;
    });
    EXPECT_TRUE(renderOffscreen(list, "/tmp/shot.png", error));
    EXPECT_EQ(seen, "/tmp/shot.png");
    EXPECT_EQ(width, 1920);  // the canvas's own size unless asked
    EXPECT_EQ(height, 1080);
    EXPECT_TRUE(renderOffscreen(list, "/tmp/shot.png", error, 1440, 1080));
    EXPECT_EQ(width, 1440);
    setOffscreenRenderer({});
}

TEST(DrawList, NineSliceCornersKeepTheirSizeHoweverThePictureIsStretched) {
    // The image keeps a pointer to the sprite, so the sprite is declared ahead of the engine and
    // outlives it.
    const Sprite panel{"ui/panel", "", 40, 40};
    struct Case {
        Vec2 size;
        float scale;
        float cornerWidth, cornerHeight;  // as drawn
        std::size_t parts;
    };
    // Nine parts are three columns by three rows. With borders of 10 a width of 20 leaves 20 - 10
    // - 10 = 0 for the middle, so two columns by three rows make 6. A width of 12 shrinks each
    // side by 12/20, from 10 to 6, while the height, which has room, keeps 10.
    const Case cases[] = {
        {{600, 200}, 1, 10, 10, 9},
        {{1200, 90}, 1, 10, 10, 9},
        {{600, 200}, 2, 20, 20, 9},  // a bigger border scale
        {{20, 200}, 1, 10, 10, 6},   // just room for the two side columns: no middle column
        {{12, 200}, 1, 6, 10, 6},    // too narrow: the side columns shrink in proportion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.scale);
        // A new engine for each case, so the list holds the parts of one panel and nothing else.
        Engine e;
        GameObject& canvas = makeCanvas(e, "Canvas");
        Image& image = makeImage(e, "Panel", canvas, c.size);
        image.sprite = &panel;
        image.sliceBorder = {10, 10, 10, 10};
        image.sliceScale = c.scale;
        const DrawList list = buildDrawList(e);
        ASSERT_EQ(list.items.size(), c.parts);
        const float left = 960 - c.size.x / 2, top = 540 - c.size.y / 2;
        const float right = left + c.size.x, bottom = top + c.size.y;
        // The first part is the top-left corner and the last is the bottom-right one, in all
        // cases, also when the middle column is missing. The two checks together pin both ends of
        // the rectangle.
        const DrawQuad& first = list.items.front().quad;
        const DrawQuad& last = list.items.back().quad;
        const float w = c.cornerWidth, h = c.cornerHeight;
        expectCorners(first.corners, {left, top}, {left + w, top}, {left + w, top + h}, {left, top + h});
        expectCorners(last.corners, {right - w, bottom - h}, {right, bottom - h}, {right, bottom}, {right - w, bottom});
        // The corners show the picture's own corners: 10 of its 40 pixels each way.
        EXPECT_FLOAT_EQ(first.uv[2], 0.25f);
        EXPECT_FLOAT_EQ(first.uv[3], 0.25f);
        EXPECT_FLOAT_EQ(last.uv[0], 0.75f);
        EXPECT_FLOAT_EQ(last.uv[1], 0.75f);
        for (const DrawItem& item : list.items) EXPECT_EQ(item.quad.sprite, &panel);
    }
}

TEST(DrawList, NineSliceFollowsATurnedRectAndAnEmptyBorderStretchesThePictureWhole) {
    const Sprite panel{"ui/panel", "", 40, 40};
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    Image& image = makeImage(e, "Panel", canvas, {200, 100});
    image.sprite = &panel;
    image.transform().setLocalEulerAngles({0, 0, 90});
    image.sliceBorder = {10, 10, 10, 10};
    DrawList list = buildDrawList(e);
    ASSERT_EQ(list.items.size(), 9u);
    // Turned a quarter to the left about (960, 540): the picture's top-left corner is now at the bottom left.
    expectCorners(list.items[0].quad.corners, {910, 640}, {910, 630}, {920, 630}, {920, 640});

    // With no border there is nothing to slice: one quad with uv from 0 to 1.
    image.sliceBorder = {};
    list = buildDrawList(e);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].quad.uv[0], 0);
    EXPECT_FLOAT_EQ(list.items[0].quad.uv[3], 1);
}

TEST(DrawList, APressedButtonAndWhatIsOnItAreDrawnALittleSmallerAboutItsCentre) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    Image& face = makeImage(e, "Button", canvas, {200, 100}, {300, 0});
    auto& button = face.gameObject().addComponent<Button>();
    makeImage(e, "Icon", face.gameObject(), {50, 50}, {50, 0});
    GameObject& labelObject = e.createObject("Label", &face.transform(), true);
    labelObject.rectTransform()->sizeDelta = {200, 100};
    auto& label = labelObject.addComponent<Text>();
    label.setText("Go");
    label.fontSize = 40;
    e.step(0.02);
    PointerEvent press;
    // The handler is called directly, so the test needs no pointer position or hit testing.
    button.onPointerDown(press);
    DrawList list = buildDrawList(e);
    ASSERT_EQ(list.items.size(), 3u);
    // About the button's centre (1260, 540): 0.94 of 200 x 100 and of the icon's offset.
    expectCorners(list.items[0].quad.corners, {1166, 493}, {1354, 493}, {1354, 587}, {1166, 587});
    // The icon shrinks about the button's centre and not its own. Its offset becomes 50 x 0.94 =
    // 47, giving a centre of 1307, and half its size becomes 23.5, hence 1283.5 to 1330.5.
    expectCorners(list.items[1].quad.corners, {1283.5f, 516.5f}, {1330.5f, 516.5f}, {1330.5f, 563.5f}, {1283.5f, 563.5f});
    // Text has no quad to shrink, so the press must reach the font size as well.
    EXPECT_NEAR(list.items[2].text.fontSize, 40 * button.pressedScale, 1e-3f);

    button.onPointerUp(press);
    list = buildDrawList(e);
    expectCorners(list.items[0].quad.corners, {1160, 490}, {1360, 490}, {1360, 590}, {1160, 590});
    EXPECT_NEAR(list.items[2].text.fontSize, 40, 1e-3f);

    button.interactable = false;  // a button that cannot be clicked shows no press
    button.onPointerDown(press);
    list = buildDrawList(e);
    expectCorners(list.items[0].quad.corners, {1160, 490}, {1360, 490}, {1360, 590}, {1160, 590});
}

// A screen's background over the whole canvas is where a painter starts: what is under it never
// shows. Only an opaque plain rectangle, unclipped, over every edge of the canvas counts.
TEST(DrawList, AnOpaqueBackgroundOverTheWholeCanvasIsWhereDrawingStarts) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    canvas.rectTransform()->sizeDelta = {kCanvasWidth, kCanvasHeight};  // as a scene's canvas is
    makeImage(e, "Behind", canvas).color = {1, 0, 0, 1};
    Image& background = makeImage(e, "Background", canvas);
    RectTransform& whole = *background.gameObject().rectTransform();
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.sizeDelta = {0, 0};
    background.color = {0.9f, 0.95f, 0.9f, 1};
    makeImage(e, "Card", canvas).color = {0, 0, 1, 1};
    DrawList list = buildDrawList(e);
    ASSERT_EQ(list.items.size(), 3u);
    Color start;
    EXPECT_EQ(firstShownItem(list, start), 2u);
    EXPECT_EQ(start, background.color);

    // What does not hide the canvas, drawn over the same list: nothing is skipped.
    const Sprite picture{"p", "p.png", 8, 8};
    struct Case {
        const char* what;
        void (*change)(DrawItem&, const Sprite&);
    };
    for (const Case& c : {Case{"translucent", [](DrawItem& i, const Sprite&) { i.quad.color.a = 0.99f; }},
                          Case{"a picture", [](DrawItem& i, const Sprite& p) { i.quad.sprite = &p; }},
                          Case{"clipped", [](DrawItem& i, const Sprite&) { i.clip = {true, 0, 0, 1920, 1080}; }},
                          Case{"two pixels short", [](DrawItem& i, const Sprite&) { i.quad.corners[1].x = i.quad.corners[2].x = 1918; }},
                          Case{"turned", [](DrawItem& i, const Sprite&) { i.quad.corners[0].x -= 1; }},
                          Case{"text", [](DrawItem& i, const Sprite&) { i.kind = DrawItem::Kind::Text; }}}) {
        DrawList changed = list;
        c.change(changed.items[1], picture);
        EXPECT_EQ(firstShownItem(changed, start), 0u) << c.what;
        EXPECT_EQ(start, list.clear) << c.what;
    }
    // A later cover (a full-screen panel) hides the background too.
    list.items.push_back(list.items[1]);
    list.items.back().quad.color = {0, 0, 0, 1};
    EXPECT_EQ(firstShownItem(list, start), 4u);
    EXPECT_EQ(start, (Color{0, 0, 0, 1}));
}

// A typed name keeps its size when it fits and shrinks to fit when it does not, with a measurer whose
// widths grow faster than the estimate's, as a real font's may.
TEST(FittingFontSize, ANameFitsItsWidthOnOneLine) {
    setTextMeasurer([](const std::string& text, const Font*, float size, bool) { return 0.7f * size * static_cast<float>(text.size()); });
    struct Case {
        const char* text;
        float width;
        bool shrinks;
    };
    for (const Case& c : {Case{"Ana", 420, false}, Case{"Abcdefghijklmnopqrstuvwx", 420, true}, Case{"", 10, false},
                          Case{"Maria Clara", 100, true}}) {
        const float size = fittingFontSize(c.text, nullptr, 44, c.width);
        EXPECT_EQ(size < 44, c.shrinks) << c.text;
        EXPECT_LE(measureText(c.text, nullptr, size), c.width) << c.text;
        if (c.shrinks) {
            EXPECT_GT(measureText(c.text, nullptr, size), 0.9f * c.width) << c.text;  // not needlessly small
        }
    }
    setTextMeasurer({});
}

}  // namespace
