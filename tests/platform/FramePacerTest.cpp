// The window's frame pacing on a hand-driven wall clock: input is answered in the frame it lands,
// and the game clock's timing stays what routines rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/FramePacer.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/headless/HeadlessBackend.h"
#include "UITestSupport.h"

using namespace dalawa::rt;
using namespace dalawa::rt::uitest;

namespace {

constexpr double kTick = 1.0 / 60;

// A window whose events come on a schedule of wall-clock times; waiting advances that clock to the
// timeout or to the next event, as an event wait does. Each present notes when it drew and what
// colour the watched image had.
class ScheduledWindow : public HeadlessBackend {
public:
    struct Input {
        double at;
        PointerInput pointer;
    };
    struct Drawn {
        double at;
        Color color;
    };

    double now = 0;
    std::vector<Input> inputs;
    std::vector<Drawn> drawn;
    const Image* watched = nullptr;

    WallClock clock() {
        return {[this] { return now; }, [this](double until) { now = std::max(now, until); }};
    }
    bool pollEvents(Engine& engine) override {
        while (!inputs.empty() && inputs.front().at <= now) {
            engine.events().queue(inputs.front().pointer);
            inputs.erase(inputs.begin());
        }
        return true;
    }
    void waitForEvents(double timeout) override {
        double until = now + timeout;
        if (!inputs.empty()) until = std::min(until, inputs.front().at);
        now = std::max(now, until);
    }
    void present(Engine&) override { drawn.push_back({now, watched ? watched->color : Color{}}); }
    bool realTime() const override { return true; }
};

// A scene with one button that turns red when clicked, and the frames of a window that plays it.
struct Scene {
    Engine engine;
    ScheduledWindow window;
    FramePacer pacer{kTick, window.clock()};
    Image* image = nullptr;

    Scene() {
        GameObject& canvas = makeCanvas(engine);
        GameObject& button = makeRect(engine, "Answer", canvas, {300, 120});
        image = &button.addComponent<Image>();
        image->color = Color::white();
        button.addComponent<Button>().onClick.addListener([this] { image->color = Color{1, 0, 0, 1}; });
        window.watched = image;
    }
    void click(double at) {
        window.inputs.push_back({at, {PointerAction::Down, screenAt({0, 0})}});
        window.inputs.push_back({at, {PointerAction::Up, screenAt({0, 0})}});
    }
    // One frame as the program runs it: wait, step, draw.
    void frame(bool idle) {
        const double dt = pacer.wait(window, engine, idle);
        ASSERT_GE(dt, 0);
        engine.step(dt);
        window.present(engine);
    }
    bool red(const ScheduledWindow::Drawn& d) const { return d.color.g == 0; }
};

TEST(FramePacer, AClickIsDrawnInTheFrameThatHandlesItBusyOrIdle) {
    struct Case {
        bool idle;
        double clickAt;
    };
    // Busy: between two ticks (5 ms after the first); idle: long after the last frame.
    for (const Case c : {Case{false, kTick + 0.005}, Case{true, 0.3}}) {
        Scene s;
        s.click(c.clickAt);
        s.frame(c.idle);  // the first frame comes at the first tick (or the idle wait's end)
        EXPECT_FALSE(s.red(s.window.drawn.back()));
        for (int i = 0; i < 3 && !s.red(s.window.drawn.back()); ++i) s.frame(c.idle);
        ASSERT_TRUE(s.red(s.window.drawn.back())) << "idle " << c.idle;
        // Drawn when the click came, not at the next tick.
        EXPECT_DOUBLE_EQ(s.window.drawn.back().at, c.clickAt) << "idle " << c.idle;
    }
}

TEST(FramePacer, WithoutPromptInputFramesKeepTheTick) {
    Scene s;
    // A press long before, then moves between ticks: the drag keeps the frame rate.
    s.window.inputs.push_back({0.001, {PointerAction::Down, screenAt({0, 0})}});
    for (int i = 1; i < 20; ++i) s.window.inputs.push_back({0.001 + i * 0.004, {PointerAction::Move, screenAt({i * 1.0f, 0})}});
    s.frame(false);
    EXPECT_DOUBLE_EQ(s.window.drawn.back().at, 0.001);  // the press itself was prompt
    for (int i = 0; i < 4; ++i) s.frame(false);
    for (std::size_t i = 1; i < s.window.drawn.size(); ++i)
        EXPECT_NEAR(s.window.drawn[i].at - s.window.drawn[i - 1].at, kTick, 1e-9) << "frame " << i;
    // Idle with nothing coming: one frame per idle wait.
    Scene still;
    still.frame(true);
    still.frame(true);
    EXPECT_DOUBLE_EQ(still.window.drawn[1].at - still.window.drawn[0].at, FramePacer::kIdleWait);
}

Routine resumeAfter(double seconds, double& resumedAt, double& frameBefore) {
    co_await wait(seconds);
    resumedAt = Time::now();
    frameBefore = Time::now() - Time::deltaTime();
}

TEST(FramePacer, EarlyFramesKeepRoutineWaitsAndTheClockWithTheWallClock) {
    Scene s;
    double resumedAt = -1, frameBefore = -1;
    startRoutine(resumeAfter(0.1, resumedAt, frameBefore));
    // Clicks between ticks wake frames off the tick.
    for (double at : {0.021, 0.052, 0.0995, 0.1001}) s.click(at);
    while (resumedAt < 0 && s.window.now < 1) s.frame(false);
    ASSERT_GE(resumedAt, 0.1);
    EXPECT_LT(frameBefore, 0.1);                       // the first frame at or after its time
    EXPECT_NEAR(resumedAt, 0.1001, 1e-9);              // and that frame was the click's
    EXPECT_NEAR(s.engine.clock().now(), s.window.now, 1e-9);  // the game clock kept the wall clock

    // A stall does not make the game clock jump more than the cap.
    s.window.now += 3;
    const double before = s.engine.clock().now();
    s.frame(false);
    EXPECT_NEAR(s.engine.clock().now() - before, FramePacer::kMaxDelta, 1e-9);
}

// A page's frames, which the browser calls at its display rate: the pacer must never wait (that
// would block the page), and a still screen asks the page to hold its next frame instead.
class PageFrames : public ScheduledWindow {
public:
    std::vector<double> holds;
    void waitForEvents(double timeout) override { holds.push_back(timeout); }
    bool platformPacesFrames() const override { return true; }
};

TEST(FramePacer, WhereThePlatformPacesFramesItNeverWaitsAndAStillScreenAsksToHold) {
    Engine engine;
    PageFrames page;
    FramePacer pacer{kTick, page.clock()};
    page.now = kTick / 2;
    EXPECT_DOUBLE_EQ(pacer.wait(page, engine, false), kTick / 2);  // called early: no wait for the tick
    EXPECT_DOUBLE_EQ(page.now, kTick / 2);
    EXPECT_TRUE(page.holds.empty());
    page.now += 0.1;
    EXPECT_DOUBLE_EQ(pacer.wait(page, engine, true), 0.1);
    EXPECT_EQ(page.holds, std::vector<double>{FramePacer::kIdleWait});
    // Input waiting to be answered: this frame answers it, and the next is not held.
    page.inputs.push_back({page.now, {PointerAction::Down, screenAt({0, 0})}});
    pacer.wait(page, engine, true);
    EXPECT_EQ(page.holds.size(), 1u);
}

}  // namespace

