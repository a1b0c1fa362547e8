/*
 * Runs coroutines as cooperative routines that advance once per tick when their wait is over.
 * Starting a routine runs its first step at once; at a co_await the awaitable records in
 * RoutineState what it waits for, and tick or the end of an awaited routine resumes it. The
 * scheduler owns the coroutine frames, while handles and waiters refer to the state weakly. A
 * routine tied to an object or component ends when that owner goes. A frame is not destroyed while
 * its step runs: cancelling then only sets a flag, which resume acts on afterwards.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace dalawa::rt {
namespace detail {

// None means no wait is recorded. tick polls Seconds, Frame and Until; a Routine wait is ended by
// finish of the awaited routine.
enum class WaitKind { None, Seconds, Frame, Until, Routine };

struct RoutineState {
    Routine::Handle handle;
    Scheduler* scheduler = nullptr;
    // Tells a routine that never had an owner from one whose owner is gone, since the reference is
    // null in both cases.
    bool tied = false;
    Ref<GameObject> owner;
    bool componentTied = false;
    Ref<Component> component;  // the component whose member routine this is
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    long waitFrame = 0;
    std::function<bool()> until;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;  // inside a resume
    bool done = false;
    bool cancelled = false;
};

}  // namespace detail

using detail::RoutineState;
using detail::WaitKind;

// Rethrows to get at the exception's type. As nothing leaves this function, the coroutine runs on
// to its end, and routines waiting for it wake as after a normal finish.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        log::error("Routine stopped by an unknown error");
    }
}

// Frees the frame held so far and empties the source, so that a frame has one owner and is
// destroyed once.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->done && !s->cancelled;
}

void RoutineHandle::stop() {
    if (auto s = state_.lock(); s && !s->done) s->scheduler->kill(s, true);
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (auto& s : routines_)
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = {};
        }
}

// An inactive object counts as gone, but a component only when it is destroyed. An untied routine
// has no owner to lose.
bool Scheduler::ownerGone(const RoutineState& s) const {
    if (s.componentTied) {
        // Destroying is deferred: a component asked to go is gone for its routines at once.
        Component* c = s.component.get();
        if (!c || c->isDestroyed()) return true;
    }
    if (!s.tied) return false;
    GameObject* o = s.owner.get();
    return !o || o->isDestroyed() || !o->activeInHierarchy();
}

RoutineHandle Scheduler::start(Routine r, GameObject* owner) { return startTied(std::move(r), owner, nullptr); }

RoutineHandle Scheduler::start(Routine r, Component& owner) {
    return startTied(std::move(r), &owner.gameObject(), &owner);
}

RoutineHandle Scheduler::startTied(Routine r, GameObject* owner, Component* component) {
    Routine::Handle h = r.release();
    if (!h) return {};
    if (component && component->isDestroyed()) {
        log::error("Routine not started: " + component->typeName() + " on \"" + owner->name() + "\" is destroyed");
        // The frame was released from r, so each early return has to destroy it by hand.
        h.destroy();
        return {};
    }
    if (owner && (!owner->activeInHierarchy() || owner->isDestroyed())) {
        log::error("Routine not started: object \"" + owner->name() + "\" is inactive");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->scheduler = this;
    s->tied = owner != nullptr;
    s->owner = owner;
    s->componentTied = component != nullptr;
    s->component = component;
    // Both the promise's pointer and the entry in routines_ must be in place before the first
    // resume, because awaitables read the state through the promise and RoutineAwaiter searches
    // the list.
    h.promise().state = s.get();
    routines_.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

RoutineHandle Scheduler::startSingle(RoutineHandle& slot, Routine r, GameObject* owner) {
    // The slot is assigned only after start returns, so during the new routine's first step it
    // still holds the old handle.
    if (slot.running()) return slot;  // r is destroyed unrun when it goes out of scope
    slot = start(std::move(r), owner);
    return slot;
}

RoutineHandle Scheduler::startSingle(RoutineHandle& slot, Routine r, Component& owner) {
    if (slot.running()) return slot;
    slot = start(std::move(r), owner);
    return slot;
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->cancelled || !s->handle) return;
    s->wait = WaitKind::None;
    s->running = true;
    // A stack is needed because a step can start or wake another routine, which then runs nested
    // inside it; the top is the innermost one.
    stack_.push_back(s.get());
    s->handle.resume();
    stack_.pop_back();
    s->running = false;
    if (s->cancelled) {
        finish(s, false);
    } else if (s->handle.done()) {
        finish(s, true);
    }
}

void Scheduler::finish(const std::shared_ptr<RoutineState>& s, bool wakeWaiters) {
    if (s->handle && !s->running) {
        s->handle.destroy();
        s->handle = {};
    }
    s->done = true;
    // The list is moved out first because resuming a waiter runs its code right here. done is
    // already set, so the waiter sees this routine as ended.
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    if (!wakeWaiters) return;
    for (auto& w : waiters)
        if (auto ws = w.lock(); ws && ws->wait == WaitKind::Routine && !ws->done && !ws->cancelled) {
            if (ownerGone(*ws)) kill(ws, true);
            else resume(ws);
        }
}

void Scheduler::kill(const std::shared_ptr<RoutineState>& s, bool wakeWaiters) {
    if (s->done) return;
    s->cancelled = true;
    if (s->running) return;  // destroyed when its current step returns
    finish(s, wakeWaiters);
}

void Scheduler::stopAll() {
    auto all = routines_;
    // All are flagged before any frame is destroyed, so nothing run by that destruction can resume
    // another of them. The copied list stays valid if routines_ changes meanwhile.
    for (auto& s : all) s->cancelled = true;
    for (auto& s : all)
        if (!s->running && !s->done) finish(s, false);
}

void Scheduler::stopInactiveOwners() {
    auto all = routines_;
    for (auto& s : all)
        if (!s->done && ownerGone(*s)) kill(s, true);
}

void Scheduler::tick(double now, long frame) {
    now_ = now;
    frame_ = frame;
    auto all = routines_;  // routines started during the tick wait for the next one
    for (auto& s : all) {
        if (s->done || s->cancelled) continue;
        if (ownerGone(*s)) {
            kill(s, true);
            continue;
        }
        bool due = false;
        switch (s->wait) {
        // The frame test makes even a wait of 0 seconds last until a later frame, and the tiny
        // margin absorbs rounding in the sum. A wait of 0.5 begun at time 2 in frame 10 ends in
        // the first tick from frame 11 on whose time reaches 2.5.
        case WaitKind::Seconds: due = frame > s->waitFrame && now + 1e-9 >= s->wakeTime; break;
        case WaitKind::Frame: due = frame > s->waitFrame; break;
        case WaitKind::Until: due = frame > s->waitFrame && s->until && s->until(); break;
        default: break;
        }
        if (due) resume(s);
    }
    // Finished entries are removed only here, after the loop; until then the other passes skip
    // them by their done flag.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

RoutineHandle Scheduler::startChildOfRunning(Routine child) {
    if (stack_.empty()) return start(std::move(child));
    const RoutineState& parent = *stack_.back();
    // A parent whose tie went during this step ends when the step suspends; its child never starts.
    GameObject* owner = parent.tied ? parent.owner.get() : nullptr;
    Component* component = parent.componentTied ? parent.component.get() : nullptr;
    // Flagging the parent makes resume finish it once its step suspends, and the empty handle
    // tells the caller that no child was started.
    if (parent.cancelled || ownerGone(parent)) {
        stack_.back()->cancelled = true;
        return {};  // child is destroyed unrun
    }
    return startTied(std::move(child), owner, component);
}

bool Scheduler::runningIsEnding() const { return !stack_.empty() && stack_.back()->cancelled; }

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done && !s->cancelled; }));
}

// ---- awaitables ----

namespace {
RoutineState& stateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineState& s = stateOf(h);
    const Clock& c = Engine::current().clock();
    s.wait = WaitKind::Seconds;
    s.wakeTime = c.now() + seconds;
    s.waitFrame = c.frameCount();
}

void WaitFrame::await_suspend(Routine::Handle h) {
    RoutineState& s = stateOf(h);
    s.wait = WaitKind::Frame;
    s.waitFrame = Engine::current().clock().frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState& s = stateOf(h);
    s.wait = WaitKind::Until;
    // The condition is copied into the state, where tick calls it at most once per tick and only
    // from a later frame on.
    s.until = done;
    s.waitFrame = Engine::current().clock().frameCount();
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& s = stateOf(h);
    s.wait = WaitKind::Routine;
    auto target_state = target.state_.lock();
    if (!target_state) return;  // held: the routine is ending and nothing wakes it
    // Find our own shared state to register as a waiter.
    for (auto& candidate : s.scheduler->routines_)
        if (candidate.get() == &s) {
            // The promise holds only a raw pointer, so the shared one is looked up in the list to
            // make a weak reference from it.
            target_state->waiters.push_back(candidate);
            break;
        }
}

RoutineAwaiter operator co_await(Routine&& child) {
    // The awaiting routine is the one running now; tie the child to the same object.
    Scheduler& scheduler = Engine::current().routines();
    RoutineAwaiter a{scheduler.startChildOfRunning(std::move(child))};
    // Must be read after the child's start, since that call is what may mark the running routine
    // as ending.
    a.hold = scheduler.runningIsEnding();
    return a;
}

RoutineHandle startRoutine(Routine r, GameObject* owner) { return Engine::current().routines().start(std::move(r), owner); }
void stopAllRoutines() { Engine::current().routines().stopAll(); }

}  // namespace dalawa::rt
