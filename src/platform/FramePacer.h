// The desktop wait between two frames of a window: until the next tick at the frame rate, or for
// longer when nothing on screen moves, and cut short by input, so that the frame which handles a
// tap draws its answer at once instead of one or two ticks later.
//
// A frame of a window is then: pacer.wait (events arrive in the engine's queue meanwhile), then
// engine.step(dt), then the backend's present. Motion alone does not cut the wait short (a drag
// keeps the frame rate instead of drawing once per mouse event); a press, a release, a key, typed
// text or a back request does, and so does a window that must be drawn again. The virtual clock is
// untouched: a frame woken early only advances it by less, and routines and tweens still resume at
// the first frame at or after their time.
#pragma once

#include <functional>

namespace dalawa::rt {

class Backend;
class Engine;

// Seconds on a monotonic wall clock, and a sleep until such a time; the pacer's only view of time,
// so that tests drive it by hand.
struct WallClock {
    std::function<double()> now;
    std::function<void(double until)> sleepUntil;
    // The process's steady clock.
    static WallClock system();
};

class FramePacer {
public:
    // frameSeconds: the tick (1 / fps). The first frame's delta is measured from construction.
    FramePacer(double frameSeconds, WallClock clock = WallClock::system());

    // Waits for the next frame and returns its delta time (the wall time since the last frame,
    // at most kMaxDelta), or a negative number when the user closed the window.
    // idle: nothing on screen changes without input, so the wait lasts up to kIdleWait.
    double wait(Backend& backend, Engine& engine, bool idle);

    static constexpr double kIdleWait = 0.25;
    // A stall (a slow load, a suspended process) does not make the clock jump further than this.
    static constexpr double kMaxDelta = 0.25;

private:
    // The wall time since the last frame, capped; the next frame's delta counts from now.
    double advance();

    double frameSeconds_;
    WallClock clock_;
    double last_;
};

}  // namespace dalawa::rt
