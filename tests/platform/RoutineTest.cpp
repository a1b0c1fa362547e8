// The routine contracts that the app's timing depends on.
#include <gtest/gtest.h>

#include <vector>

#include "../Frame.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace dalawa::rt;

namespace {

using dalawa::testing::kFrame;

// Adds one entry before the wait and one after it, so frames holds one entry while the routine is
// suspended and two once it has resumed. The routine keeps a reference, so the vector must live as
// long as the routine can still resume.
Routine pushAfterWait(std::vector<long>& frames, double seconds) {
    frames.push_back(Time::frameCount());
    co_await wait(seconds);
    frames.push_back(Time::frameCount());
}

// Never ends by itself. The count is one for the start plus one for each frame that resumed it, so
// a count that stays at 1 means it was never resumed.
Routine countForever(int& counter) {
    for (;;) {
        ++counter;
        co_await nextFrame();
    }
}

TEST(Routine, FirstStepRunsInsideStart) {
    Engine e;
    std::vector<long> frames;
    startRoutine(pushAfterWait(frames, 1.0));
    // No step has been made yet, so this entry can only come from the body running up to its first
    // co_await inside startRoutine.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], 0);
}

TEST(Routine, WaitResumesAtFirstFrameAtOrAfterItsTime) {
    struct Case {
        double seconds;
        long frame;
    };
    // 0.01 s at 60 fps is one frame; 1 s is exactly frame 60; 0 still waits for the next frame.
    for (Case c : {Case{0.01, 1}, Case{1.0, 60}, Case{0.0, 1}, Case{0.02, 2}}) {
        // A new engine for each case starts the frame count at 0 again, so frames[1] can be
        // compared with an absolute frame number.
        Engine e;
        std::vector<long> frames;
        startRoutine(pushAfterWait(frames, c.seconds));
        // More steps than the longest case needs (60), so a routine that resumed late would show
        // its real frame instead of a missing entry.
        for (int i = 0; i < 100; ++i) e.step(kFrame);
        ASSERT_EQ(frames.size(), 2u) << c.seconds;
        // A wait that falls between two frames goes to the later one: 0.02 s is 1.2 frames at 60
        // fps, so it resumes at frame 2.
        EXPECT_EQ(frames[1], c.frame) << "wait " << c.seconds;
    }
}

TEST(Routine, TiedRoutineEndsWithItsObject) {
    Engine e;
    int counter = 0;
    GameObject& owner = e.createObject("Owner");
    startRoutine(countForever(counter), &owner);
    e.step(kFrame);
    // One from the start and one from the step. If the routine outlived its object, the two steps
    // after destroy would bring this to 4.
    EXPECT_EQ(counter, 2);
    e.destroy(owner);
    e.step(kFrame);
    e.step(kFrame);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST(Routine, TiedRoutineEndsWhenObjectIsDeactivated) {
    Engine e;
    int counter = 0;
    GameObject& parent = e.createObject("Parent");
    GameObject& owner = e.createObject("Owner", &parent.transform());
    startRoutine(countForever(counter), &owner);
    // Only the parent is switched off. The owner becomes inactive through it, and that is enough
    // to end the owner's routine.
    parent.setActive(false);
    e.step(kFrame);
    EXPECT_EQ(counter, 1);
    // A routine cannot start on an inactive object.
    int other = 0;
    // The refused routine does not even run its first step, which would have made other 1; the
    // caller learns of it from a handle that is not running.
    EXPECT_FALSE(startRoutine(countForever(other), &owner).running());
    EXPECT_EQ(other, 0);
}

TEST(Routine, StopAllEndsUntiedRoutines) {
    Engine e;
    int a = 0, b = 0;
    GameObject& owner = e.createObject("Owner");
    startRoutine(countForever(a));
    startRoutine(countForever(b), &owner);
    stopAllRoutines();
    e.step(kFrame);
    // Both counts stay at their first step, so the stop reaches the tied routine as well as the
    // untied one.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(Routine, SingleInstanceStartDropsTheNewcomer) {
    Engine e;
    int first = 0, second = 0;
    RoutineHandle slot;
    e.routines().startSingle(slot, countForever(first));
    // The slot's routine is still running, so this one is dropped before its first step and second
    // stays 0, while first goes on to 2.
    e.routines().startSingle(slot, countForever(second));
    e.step(kFrame);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    // Stopping frees the slot. The next start then runs its first step at once, so second is 1
    // without another engine step.
    slot.stop();
    e.routines().startSingle(slot, countForever(second));
    EXPECT_EQ(second, 1);
}

// A component whose member routine waits 0.1 s and then writes into the component.
class Napper : public Component {
public:
    explicit Napper(int& resumed) : resumed_(resumed) {}
    RoutineHandle nap() { return startRoutine(_Nap()); }
    RoutineHandle napWithChild() { return startRoutine(_NapInChild()); }
    RoutineHandle napOnce(RoutineHandle& slot) { return startSingleRoutine(slot, _Nap()); }
    RoutineHandle leaveThenNap() { return startRoutine(_LeaveThenNap()); }
    int naps = 0;

private:
    Routine _Nap() {
        co_await wait(0.1);
        ++resumed_;  // counted outside first: the test sees a resume without reading freed memory
        ++naps;
    }
    // The child writes first and this routine after it, so a full run adds 2 to both counters,
    // where a plain nap adds 1.
    Routine _NapInChild() {
        co_await _Nap();
        ++resumed_;
        ++naps;
    }
    // Destroys its own component, then awaits a child: neither the child nor the rest may run.
    Routine _LeaveThenNap() {
        // Puts the destroy in a later frame, so the component is still whole when startRoutine
        // returns to the caller.
        co_await nextFrame();
        engine().destroy(*this);
        co_await _Nap();
        ++resumed_;
    }
    int& resumed_;
};

TEST(Routine, MemberRoutineNeverResumesOnItsDestroyedComponent) {
    Engine e;
    int resumed = 0;
    GameObject& o = e.createObject("Owner");
    auto& gone = o.addComponent<Napper>(resumed);
    gone.nap();
    gone.napWithChild();  // the child awaited inside is tied to the component too
    e.step(kFrame);
    e.destroy(gone);  // the object stays
    // Checked before the next step: destroying the component must end its routines at once, not
    // when their wait is over.
    EXPECT_EQ(e.routines().runningCount(), 0u);
    // Twenty frames are about a third of a second, well past the 0.1 s wait, so a routine that was
    // still alive would have resumed by now.
    for (int i = 0; i < 20; ++i) e.step(kFrame);
    EXPECT_EQ(resumed, 0);
    // A sibling on the same object keeps its routine: the tie is to the component.
    auto& stays = o.addComponent<Napper>(resumed);
    stays.nap();
    e.advance(0.2);
    EXPECT_EQ(stays.naps, 1);
    EXPECT_EQ(resumed, 1);
}

TEST(Routine, ComponentRoutineEndsWithItsObject) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer. Each
        // gets both objects and uses the one it needs.
        void (*end)(Engine&, GameObject& parent, GameObject& owner);
    };
    const Case cases[] = {
        {"object destroyed", [](Engine& e, GameObject&, GameObject& o) { e.destroy(o); }},
        {"object deactivated", [](Engine&, GameObject&, GameObject& o) { o.setActive(false); }},
        {"parent deactivated", [](Engine&, GameObject& p, GameObject&) { p.setActive(false); }},
    };
    for (const Case& c : cases) {
        Engine e;
        int resumed = 0;
        GameObject& parent = e.createObject("Parent");
        GameObject& o = e.createObject("Owner", &parent.transform());
        auto& n = o.addComponent<Napper>(resumed);
        n.nap();
        // If both routines survived, resumed would reach 3: one from the plain nap and two from
        // the nap with a child.
        n.napWithChild();
        e.step(kFrame);
        c.end(e, parent, o);
        for (int i = 0; i < 20; ++i) e.step(kFrame);
        EXPECT_EQ(resumed, 0) << c.name;
        EXPECT_EQ(e.routines().runningCount(), 0u) << c.name;
    }
}

TEST(Routine, SingleStartHoldsOneAndAComponentBeingDestroyedStartsNothing) {
    Engine e;
    LogCapture logs;
    int resumed = 0;
    GameObject& o = e.createObject("Owner");
    auto& n = o.addComponent<Napper>(resumed);
    RoutineHandle slot;
    n.napOnce(slot);
    n.napOnce(slot);  // dropped while the first runs
    EXPECT_EQ(e.routines().runningCount(), 1u);
    e.advance(0.2);
    EXPECT_EQ(n.naps, 1);
    e.destroy(n);  // asked to go, freed at the end of the frame
    // This call on n is valid only because no frame has ended since destroy. After the advance
    // below n is gone, so the test reads resumed and not n.naps.
    EXPECT_FALSE(n.nap().running());
    EXPECT_TRUE(logs.containsError("is destroyed"));
    e.advance(0.2);
    EXPECT_EQ(resumed, 1);

    auto& leaving = o.addComponent<Napper>(resumed);
    leaving.leaveThenNap();
    e.advance(0.5);
    // Still the 1 from the first nap. The awaited child would have made it 2, and the rest of the
    // routine 3.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

Routine child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await wait(0.05);
    log.push_back("child end");
}

Routine parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child runs up to its own first wait within this line, so "child start" is logged before
    // any frame has passed.
    co_await child(log);
    log.push_back("parent after child");
}

TEST(Routine, AwaitingAChildWaitsUntilItEnds) {
    Engine e;
    std::vector<std::string> log;
    startRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    e.advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

Routine stopsEverything(int& after) {
    co_await nextFrame();
    // The routine stops itself while it is running. The body still goes on to its next co_await,
    // and after shows whether it was ever resumed from there.
    stopAllRoutines();
    co_await nextFrame();
    ++after;
}

TEST(Routine, StopAllFromInsideARoutineIsSafe) {
    Engine e;
    int after = 0, other = 0;
    startRoutine(stopsEverything(after));
    startRoutine(countForever(other));
    for (int i = 0; i < 5; ++i) e.step(kFrame);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

Routine throws() {
    // Moves the throw out of startRoutine and into the engine's step, which has to catch it: an
    // exception leaving step would fail the test.
    co_await nextFrame();
    throw std::runtime_error("broken content");
}

TEST(Routine, ExceptionIsLoggedAndEndsTheRoutine) {
    Engine e;
    LogCapture logs;
    startRoutine(throws());
    e.step(kFrame);
    EXPECT_TRUE(logs.containsError("broken content"));
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

}  // namespace
