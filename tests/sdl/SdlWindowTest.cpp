// The window backend under a private Xvfb: letterboxed drawing and screenshots with both
// renderers, skipped frames, pointer input in canvas pixels, quitting and the back key, running without
// sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "SdlTestSupport.h"

using namespace dalawa;
using namespace dalawa::sdltest;

namespace {

// Records the pointer events that reach its object.
class PointerProbe : public rt::Component,
                     public rt::PointerDownHandler,
                     public rt::PointerUpHandler,
                     public rt::DragHandler {
    DALAWA_TYPE(PointerProbe, Component)
public:
    // The letter is d for down, m for drag, u for up and c for an up event marked as cancelled.
    struct Seen {
        char what;
        rt::Vec2 at;
    };
    std::vector<Seen> seen;
    void onPointerDown(rt::PointerEvent& e) override { seen.push_back({'d', e.position}); }
    void onDrag(rt::PointerEvent& e) override { seen.push_back({'m', e.position}); }
    void onPointerUp(rt::PointerEvent& e) override { seen.push_back({e.cancelled ? 'c' : 'u', e.position}); }
};
DALAWA_REGISTER(PointerProbe)
void PointerProbe::reflect(rt::TypeBuilder<PointerProbe>&) {}

// Each colour is kept twice, as floats for drawing and as bytes for checking: 0.6 times 255 is
// 153, and 0.9 times 255 is 229.5, rounded to 230.
constexpr rt::Color kButton{0.2f, 0.6f, 0.9f, 1};
constexpr Rgb kButtonRgb{51, 153, 230};
constexpr rt::Color kClear{0.9f, 0.9f, 0.8f, 1};
constexpr Rgb kClearRgb{230, 230, 204};

// The parameter is the SDL renderer name, or null to leave the choice to the backend. Suites
// derived from this with TEST_F have no parameter and must not call GetParam.
class SdlWindow : public ::testing::TestWithParam<const char*> {
protected:
    // The skip or failure inside the macro returns from SetUp, and the test body is then not run.
    void SetUp() override {
        DALAWA_NEED_X();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // driver: "software", "opengl", or nullptr for the renderer the backend chooses by itself.
    std::unique_ptr<sdl::WindowBackend> open(const char* driver) {
        // The variable outlives this call, so it is set or cleared each time before the window is
        // made; otherwise a null driver would inherit the previous choice.
        if (driver) ::setenv("SDL_RENDER_DRIVER", driver, 1);
        else ::unsetenv("SDL_RENDER_DRIVER");
        std::string error;
        auto window = sdl::openWindow({}, error);
        // ASSERT cannot be used in a function that returns a value, so a failure yields a null
        // pointer and the caller has to check it.
        EXPECT_TRUE(window) << error;
        return window;
    }

    static rt::DrawList buttonScreen() {
        rt::DrawList list;
        list.clear = kClear;
        // The quad spans x 760 to 1160 and y 440 to 640, so its centre is (960, 540), the middle
        // of a 1920 x 1080 canvas.
        list.items = {quadItem(760, 440, 400, 200, kButton)};
        return list;
    }

    sdl::Pixels shot(sdl::WindowBackend& window, const rt::DrawList& list) {
        // The counter gives each picture its own file, so a later shot in the same test does not
        // overwrite an earlier one.
        const std::string file = (dir_ / ("shot" + std::to_string(++shots_) + ".png")).string();
        std::string error;
        EXPECT_TRUE(window.screenshotList(list, file, error)) << error;
        sdl::Pixels px;
        EXPECT_TRUE(sdl::readPicture(file, px, error)) << error;
        return px;
    }

    fs::path dir_ = tempDir();
    int shots_ = 0;
};

TEST_P(SdlWindow, ScreenshotShowsTheButtonAndBlackBarsAtFourByThree) {
    auto window = open(GetParam());
    ASSERT_TRUE(window);
    if (GetParam()) {
        // Only the named OpenGL run depends on the machine having OpenGL; the null case is not
        // checked by name here.
        if (std::string(GetParam()) == "opengl" && sdl::probeOpenGlRenderer().empty()) GTEST_SKIP() << "no OpenGL here";
        EXPECT_EQ(window->rendererName(), GetParam());
    }
    const rt::DrawList list = buttonScreen();

    // At 1280 x 720 the canvas is scaled by 2/3 and fills the window, so the pixels near the
    // corners show the clear colour and not a bar.
    const sdl::Pixels wide = shot(*window, list);
    ASSERT_EQ(wide.width, 1280);
    ASSERT_EQ(wide.height, 720);
    EXPECT_TRUE(near(wide.at(640, 360), kButtonRgb, 3)) << show(wide.at(640, 360));
    EXPECT_TRUE(near(wide.at(3, 3), kClearRgb, 3)) << show(wide.at(3, 3));
    EXPECT_TRUE(near(wide.at(1276, 716), kClearRgb, 3)) << show(wide.at(1276, 716));

    // 1024 x 768: the canvas is 1024 x 576 with bars of 96 above and below.
    window->setWindowSize(1024, 768);
    const sdl::Pixels square = shot(*window, list);
    ASSERT_EQ(square.width, 1024);
    ASSERT_EQ(square.height, 768);
    EXPECT_TRUE(near(square.at(512, 384), kButtonRgb, 3)) << show(square.at(512, 384));
    // The bars cover rows 0 to 95 and 672 to 767. These rows and the two checked next lie a few
    // pixels to either side of those edges, so a shifted canvas is noticed.
    for (int y : {2, 93, 675, 765}) {
        EXPECT_TRUE(near(square.at(512, y), {0, 0, 0}, 0)) << y << show(square.at(512, y));
    }
    for (int y : {99, 668}) {
        EXPECT_TRUE(near(square.at(5, y), kClearRgb, 3)) << y << show(square.at(5, y));
    }

    // Dragged smaller than its minimum, the window stops there.
    window->setWindowSize(320, 200);
    // The picture's size is used to learn what size the window really took.
    const sdl::Pixels small = shot(*window, list);
    EXPECT_EQ(small.width, sdl::kMinimumWindowWidth);
    EXPECT_EQ(small.height, sdl::kMinimumWindowHeight);
}

TEST_P(SdlWindow, PresentDrawsOnlyWhenTheFrameChanges) {
    auto window = open(GetParam());
    ASSERT_TRUE(window);
    rt::DrawList list = buttonScreen();
    window->presentList(list);
    window->presentList(list);
    EXPECT_EQ(window->framesDrawn(), 1);
    // The same list object is changed in place, so the backend has to notice the new contents; the
    // repeat after it must again draw nothing.
    list.items[0].quad.color.a = 0.5f;
    window->presentList(list);
    window->presentList(list);
    EXPECT_EQ(window->framesDrawn(), 2);
    // A resized window needs the same frame again.
    window->setWindowSize(800, 600);
    window->presentList(list);
    EXPECT_EQ(window->framesDrawn(), 3);
}

// The null parameter is tested first because building a std::string from null is undefined. The
// names returned here end up in the test names, which allow no punctuation such as a dash.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlWindow, ::testing::Values("software", "opengl", nullptr), [](const auto& info) {
    return std::string(!info.param ? "Chosen" : std::string(info.param) == "software" ? "Software" : "OpenGL");
});

TEST(SdlRendererChoice, AnOpenGlThatDrawsOnTheCpuIsToldApart) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The capitals in LLVMPIPE check that letter case does not matter, and the empty name, which
    // the probe gives when there is no OpenGL, does not count as software.
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                   Case{"Mesa X11 / swrast", true}, Case{"Software Rasterizer", true}, Case{"LLVMPIPE", true},
                   Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                   // A GPU whose driver compiles shaders with LLVM is still a GPU.
                   Case{"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                   Case{"NVIDIA GeForce GTX 1080/PCIe/SSE2", false}, Case{"virgl (Apple M1)", false}, Case{"", false}}) {
        EXPECT_EQ(sdl::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
    }
}

class SdlRendererChoiceWindow : public SdlWindow {};

TEST_F(SdlRendererChoiceWindow, TheWindowDrawsInSoftwareWhenOpenGlWouldToo) {
    // The probe's answer decides which renderer is expected below, so the test holds both on
    // machines with a GPU and on those without one.
    const std::string gl = sdl::probeOpenGlRenderer();
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    if (gl.empty() || sdl::isSoftwareRasteriser(gl)) {
        EXPECT_EQ(window->rendererName(), "software") << "OpenGL here: " << (gl.empty() ? "none" : gl);
    } else {
        // rfind with position 0 tests for a prefix, so any renderer whose name begins with
        // "opengl" is accepted.
        EXPECT_EQ(window->rendererName().rfind("opengl", 0), 0u) << window->rendererName() << " on " << gl;
    }
    // Asked for by name, each renderer is what it was asked for.
    EXPECT_EQ(open("software")->rendererName(), "software");
    // An explicit request is honoured even when this OpenGL draws on the CPU; only a missing
    // OpenGL leaves the check out.
    if (!gl.empty()) {
        EXPECT_EQ(open("opengl")->rendererName(), "opengl");
    }
}

// A suite of its own for tests that run once with the backend's own choice of renderer, not once
// for each parameter.
class SdlWindowEvents : public SdlWindow {};

TEST_F(SdlWindowEvents, MouseAndTouchArriveInCanvasPixelsAndBarsAreIgnored) {
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    window->setWindowSize(1024, 768);  // scale 1024/1920, bars of 96 above and below

    rt::Engine engine;
    rt::GameObject& canvas = engine.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    rt::GameObject& area = engine.createObject("Area", &canvas.transform(), true);
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas, so a
    // press anywhere outside the bars lands on the probe.
    area.rectTransform()->anchorMin = {0, 0};
    area.rectTransform()->anchorMax = {1, 1};
    area.rectTransform()->sizeDelta = {0, 0};
    area.addComponent<rt::Image>();
    PointerProbe& probe = area.addComponent<PointerProbe>();
    // Window events are collected before the engine steps, so input pushed before a call has been
    // handled when the call returns.
    auto frame = [&] {
        EXPECT_TRUE(window->pollEvents(engine));
        engine.step(1.0 / 60);
    };
    frame();

    // A press, a drag and a release, in window pixels with y counted down from the top.
    window->pushMouse(sdl::kPushDown, 512, 384);
    window->pushMouse(sdl::kPushMove, 256, 288);
    window->pushMouse(sdl::kPushUp, 768, 600);
    frame();
    // A press on a bar, and motion without a press, reach nothing.
    window->pushMouse(sdl::kPushDown, 512, 20);
    window->pushMouse(sdl::kPushMove, 500, 300);
    window->pushMouse(sdl::kPushUp, 500, 300);
    frame();
    // One finger is followed; a second one cancels the press where the first one was, and the first
    // finger's lift then reaches nothing.
    window->pushFinger(sdl::kPushDown, 7, 0.25f, 0.5f);
    window->pushFinger(sdl::kPushDown, 8, 0.75f, 0.5f);
    window->pushFinger(sdl::kPushMove, 8, 0.8f, 0.5f);
    window->pushFinger(sdl::kPushUp, 7, 0.25f, 0.75f);
    frame();

    struct Want {
        char what;
        float x, y;
    };
    // Expected positions count y up from the bottom, unlike the draw items. The move to (256, 288)
    // gives x = 256 x 1.875 = 480, and (288 - 96) x 1.875 = 360 from the top, which is 720 from
    // the bottom. Finger positions are fractions of the window: 0.25 of 1024 is 256, again x 480.
    const Want want[] = {{'d', 960, 540}, {'m', 480, 720}, {'u', 1440, 135},
                         {'d', 480, 540}, {'c', 480, 540}};
    // The exact count also proves that the bar press, the loose motion and the second finger added
    // nothing. It must be an ASSERT, since the loop indexes seen by the wanted entries.
    ASSERT_EQ(probe.seen.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe.seen[i].what, want[i].what);
        EXPECT_NEAR(probe.seen[i].at.x, want[i].x, 1.0f);
        EXPECT_NEAR(probe.seen[i].at.y, want[i].y, 1.0f);
    }
}

TEST_F(SdlWindowEvents, TheCloseButtonEndsTheLoopAndEscapeIsABackRequest) {
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    rt::Engine engine;
    int backs = 0;
    engine.events().setBackHandler([&] { ++backs; });
    EXPECT_TRUE(window->pollEvents(engine));
    window->pushQuit();
    // The false answer belongs to this one poll: the next one below returns true again, so a loop
    // has to act on it at once.
    EXPECT_FALSE(window->pollEvents(engine));
    // Escape is the app's to answer: the loop goes on and the app's handler hears it once.
    window->pushEscape();
    EXPECT_TRUE(window->pollEvents(engine));
    engine.step(1.0 / 60);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(engine.quitRequested());
    // Without an answer installed, back asks to quit.
    engine.events().setBackHandler({});
    window->pushEscape();
    // Polling still returns true here, because back asks the engine to quit and does not close the
    // window; a loop has to look at both.
    EXPECT_TRUE(window->pollEvents(engine));
    engine.step(1.0 / 60);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlWindowEvents, TextInputIsOnWhileAFieldIsFocusedAndEscapeThenOnlyBlursIt) {
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    rt::Engine engine;
    int backs = 0;
    engine.events().setBackHandler([&] { ++backs; });
    rt::GameObject& canvas = engine.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    rt::GameObject& name = engine.createObject("Name", &canvas.transform(), true);
    name.addComponent<rt::Image>();
    auto& field = name.addComponent<rt::InputField>();
    auto frame = [&] {
        EXPECT_TRUE(window->pollEvents(engine));
        engine.step(1.0 / 60);
    };
    frame();
    // No field has focus yet, so the window must not have text input switched on.
    EXPECT_FALSE(window->textInputActive());
    window->pushText("x");  // typed with no field focused: dropped
    frame();

    field.focus();
    frame();
    EXPECT_TRUE(window->textInputActive());
    // The two escaped bytes are one letter in UTF-8. Backspace removes the "o" after it, which
    // leaves that letter whole in the expected text.
    window->pushText("Ni\xC3\xB1o");
    window->pushKey(rt::Key::Backspace);
    window->pushKey(rt::Key::Enter);
    int submits = 0;
    // Adding the listener after the pushes is early enough, because the queued keys are not
    // handled until the next frame.
    field.onSubmit.addListener([&] { ++submits; });
    frame();
    EXPECT_EQ(field.text(), "Ni\xC3\xB1");
    EXPECT_EQ(submits, 1);

    window->pushEscape();
    frame();
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(backs, 0);
    // The blur happened during the previous frame; text input is expected to be off after one
    // more.
    frame();
    EXPECT_FALSE(window->textInputActive());
    // With the field no longer focused, the same key now reaches the back handler.
    window->pushEscape();
    frame();
    EXPECT_EQ(backs, 1);
}

TEST_F(SdlWindowEvents, WaitingForEventsEndsWhenTheWindowNeedsAFrameOrAnEventArrives) {
    using Clock = std::chrono::steady_clock;
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    rt::Engine engine;
    // Returns the time spent in seconds, so the limit of 10 used below separates an early return
    // from a full wait of 30 and leaves room for a slow machine.
    auto waited = [&] {
        const auto t0 = Clock::now();
        window->waitForEvents(30);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // Nothing drawn yet: no waiting.
    EXPECT_LT(waited(), 10);
    // Drawing, emptying the event queue and drawing again removes the other reasons to return
    // early, so the pushed mouse move is what should end the wait.
    window->presentList(buttonScreen());
    window->pollEvents(engine);
    window->presentList(buttonScreen());
    window->pushMouse(sdl::kPushMove, 10, 10);
    EXPECT_LT(waited(), 10);
    EXPECT_TRUE(window->pollEvents(engine));
    // Resized: the frame must be drawn again first.
    window->setWindowSize(640, 480);
    EXPECT_LT(waited(), 10);
}

TEST_F(SdlWindowEvents, WithoutASoundDeviceTheWindowRunsSilentAndSaysSoOnce) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture has to exist before the window is opened, or a message logged while opening
    // would be missed.
    rt::LogCapture log;
    auto window = open(nullptr);
    ASSERT_TRUE(window);
    // A missing device shows up as a null pointer while the window itself still opens, so code
    // that uses the device has to check for null.
    EXPECT_EQ(window->audioDevice(), nullptr);
    window->presentList(buttonScreen());
    rt::Engine engine;
    EXPECT_TRUE(window->pollEvents(engine));
    int said = 0;
    // Each matching line adds one, so a message repeated by presenting or polling would make the
    // count 2 and fail the test.
    for (const std::string& line : log.infos()) said += line.find("No sound device") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
