#include "platform/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace dalawa::rt {
namespace {
// Below this the platform's event wait (whole milliseconds) would overshoot: the rest is slept.
constexpr double kShortestEventWait = 0.002;
}  // namespace

WallClock WallClock::system() {
    using Steady = std::chrono::steady_clock;
    return {[] { return std::chrono::duration<double>(Steady::now().time_since_epoch()).count(); },
            [](double until) {
                std::this_thread::sleep_until(Steady::time_point(
                    std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(until))));
            }};
}

FramePacer::FramePacer(double frameSeconds, WallClock clock)
    : frameSeconds_(frameSeconds), clock_(std::move(clock)), last_(clock_.now()) {}

double FramePacer::wait(Backend& backend, Engine& engine, bool idle) {
    if (backend.platformPacesFrames()) {
        // The platform calls every frame itself (a browser): no waiting here, which would block it.
        // A still screen asks it to hold the next frame until input comes or the idle wait passes.
        if (!backend.pollEvents(engine)) return -1;
        if (idle && !engine.events().hasPromptInput() && !backend.needsDraw()) backend.waitForEvents(kIdleWait);
        return advance();
    }
    const double due = (idle ? clock_.now() : last_) + (idle ? kIdleWait : frameSeconds_);
    for (;;) {
        if (!backend.pollEvents(engine)) return -1;
        if (engine.events().hasPromptInput() || backend.needsDraw()) break;
        const double left = due - clock_.now();
        if (left <= 0) break;
        // Idle: any event may change what shows (a hover, a window shown again), so it ends the wait.
        if (idle) {
            backend.waitForEvents(left);
            if (!backend.pollEvents(engine)) return -1;
            break;
        }
        if (left < kShortestEventWait) {
            clock_.sleepUntil(due);
            if (!backend.pollEvents(engine)) return -1;
            break;
        }
        // Whole milliseconds, rounded down: the last sliver is slept above.
        backend.waitForEvents(left - kShortestEventWait / 2);
    }
    return advance();
}

double FramePacer::advance() {
    const double now = clock_.now();
    const double dt = std::clamp(now - last_, 0.0, kMaxDelta);
    last_ = now;
    return dt;
}

}  // namespace dalawa::rt
