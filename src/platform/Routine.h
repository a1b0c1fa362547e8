// Timed routines on C++20 coroutines.
//
//   rt::Routine Fader::_Fade() {
//       while (group->alpha > 0) { group->alpha -= 0.1f; co_await rt::wait(0.01); }
//   }
//   startRoutine(_Fade());            // inside Fader: tied to this component (Component::startRoutine)
//   rt::startRoutine(_Count());       // a manager's routine, tied to nothing
//
// Contracts:
// - A routine's first step runs inside the call that starts it.
// - co_await wait(s) resumes at the first later frame whose time is at or after start + s, so a wait
//   shorter than a frame lasts exactly one frame; co_await nextFrame() resumes on the next frame.
// - co_await on a handle (or on a Routine, which starts it as a child) waits until that routine ends.
// - A routine tied to a component ends when the component is destroyed (from the call that asks for
//   it, though the component itself goes at the end of the frame), or when its object is destroyed or
//   deactivated; a member routine therefore never resumes on a freed component. A routine tied to an
//   object ends when the object is destroyed or deactivated. stopAll() ends every routine, tied or
//   not. A scene load already requested is not a routine and goes on.
// - A child started by co_await on a Routine is tied like the routine that awaits it.
// - Routines resume in the order they were started; an exception in a step is logged and ends it.
#pragma once

#include "platform/detail/Coroutine.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace dalawa::rt {

class Component;
class GameObject;
class Scheduler;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over (to the scheduler).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Refers to a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    // Ends the routine now (it does not resume again).
    void stop();

private:
    friend class Scheduler;
    friend struct RoutineAwaiter;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::RoutineState> state_;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // Starts a routine, tied to owner when given; its first step runs before this returns.
    // A routine cannot be started on an inactive object (logged; nothing runs).
    RoutineHandle start(Routine r, GameObject* owner = nullptr);
    // Starts a routine tied to owner and to its object; not on a destroyed component (logged).
    RoutineHandle start(Routine r, Component& owner);
    // Starts r only if the routine under slot is not running; otherwise r is dropped unrun.
    RoutineHandle startSingle(RoutineHandle& slot, Routine r, GameObject* owner = nullptr);
    RoutineHandle startSingle(RoutineHandle& slot, Routine r, Component& owner);
    // Ends every routine.
    void stopAll();
    // Ends the routines tied to components or objects that are destroyed or inactive now.
    void stopInactiveOwners();
    // Resumes every routine whose wait is over; called once per frame by the engine.
    void tick(double now, long frame);

    std::size_t runningCount() const;
    // Starts child tied like the routine whose step is running now (or to nothing); not when that
    // routine's tie went during the step (it is ending).
    RoutineHandle startChildOfRunning(Routine child);
    // True inside the step of a routine that was stopped during that step.
    bool runningIsEnding() const;

private:
    friend struct RoutineAwaiter;
    friend struct WaitSeconds;
    friend struct WaitFrame;
    friend struct WaitUntil;
    friend class RoutineHandle;
    void resume(const std::shared_ptr<detail::RoutineState>& s);
    void finish(const std::shared_ptr<detail::RoutineState>& s, bool wakeWaiters);
    void kill(const std::shared_ptr<detail::RoutineState>& s, bool wakeWaiters);
    bool ownerGone(const detail::RoutineState& s) const;
    RoutineHandle startTied(Routine r, GameObject* object, Component* component);
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::vector<detail::RoutineState*> stack_;  // routines inside a step, innermost last
    double now_ = 0;
    long frame_ = 0;
};

// ---- awaitables ----

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct RoutineAwaiter {
    RoutineHandle target;
    bool hold = false;  // the awaiting routine is ending: suspend it for good instead of going on
    bool await_ready() const { return !hold && !target.running(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }
// Bind the awaiter to a name before awaiting it when the lambda captures a handle (a Tween, a Ref):
//   auto ended = rt::waitUntil([tween] { return !tween.isActive(); });
//   co_await ended;
// GCC 12 can destroy such a lambda twice when it is a temporary inside the co_await expression.
inline WaitUntil waitUntil(std::function<bool()> done) { return {std::move(done)}; }
inline RoutineAwaiter operator co_await(RoutineHandle h) { return {std::move(h)}; }
// Starts the routine as a child (tied like the awaiting one) and waits for it.
RoutineAwaiter operator co_await(Routine&& child);

// The engine's scheduler: start a routine tied to owner (or to nothing). A component starts its own
// routines with Component::startRoutine, which ties them to the component.
RoutineHandle startRoutine(Routine r, GameObject* owner = nullptr);
void stopAllRoutines();

}  // namespace dalawa::rt
