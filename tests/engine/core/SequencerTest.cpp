/*
 * Runs coroutines on the loop's sequencer and checks when they resume, in what order, and what
 * stopping them does. Start runs a sequence up to its first wait; after that, Step resumes it in
 * the phase its wait belongs to. The sequences report through references to the test's locals, so
 * those must live as long as a sequence can still resume.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"

namespace tuko::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// name is taken by value and so lives in the coroutine frame across the waits; log is a reference,
// and the caller must keep it alive.
Sequence Record(std::vector<std::string>& log, std::string name)
{
    log.push_back(name + ":start");
    co_await NextFrame();
    log.push_back(name + ":frame");
    co_await Seconds(0.1f);
    log.push_back(name + ":seconds");
}

TEST(Sequencer, RunsFirstStepsAtOnceThenResumesInStartOrder)
{
    FrameLoop loop;
    std::vector<std::string> log;
    auto a = loop.GetSequencer().Start(Record(log, "a"));
    auto b = loop.GetSequencer().Start(Record(log, "b"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start"}));
    loop.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:frame", "b:frame"}));
    // The 0.1 s wait begins in the first frame. Five more frames make 5/60 = 0.083 s; the sixth
    // lands on 0.1 s, where rounding decides, so two further Steps are taken before checking.
    for (int i = 0; i < 5; ++i) {
        loop.Step(kFrame);
    }
    EXPECT_EQ(log.size(), 4u) << "0.1 s have not passed after 5 more frames";
    loop.Step(kFrame);
    loop.Step(kFrame);
    EXPECT_EQ(log.back(), "b:seconds");
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_EQ(loop.GetSequencer().RunningCount(), 0u);
}

// Takes the handle by reference because it is still empty when the first step runs inside Start;
// it is assigned before the sequence resumes in the next frame.
Sequence StopSelf(SequenceHandle& self, int& steps)
{
    ++steps;
    co_await NextFrame();
    ++steps;
    // Stopping does not cut the running code short: it goes on to the next co_await, suspends
    // there and is not resumed.
    self.Stop();
    co_await NextFrame();
    ++steps;  // never reached
}

Sequence Inner(int& steps)
{
    co_await NextFrame();
    ++steps;
}

// Start runs into the first Inner up to its wait. Frame one: steps is 1 and the second Inner
// begins. Frame two: steps is 2, Inner ends, and Outer goes on in the same resume to 3.
Sequence Outer(int& steps)
{
    co_await Inner(steps);
    co_await Inner(steps);
    ++steps;
}

// Its destructor sets the flag, which makes the destruction of a coroutine frame visible from
// outside.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Sequence HoldsGuard(bool& destroyed)
{
    Guard guard{&destroyed};
    // The loop has no exit, so guard can be destroyed only by destroying the suspended frame.
    for (;;) {
        co_await NextFrame();
    }
}

TEST(Sequencer, StoppingIsSafeFromInsideAndOutside)
{
    FrameLoop loop;
    int steps = 0;
    SequenceHandle self;
    self = loop.GetSequencer().Start(StopSelf(self, steps));
    loop.Step(kFrame);
    loop.Step(kFrame);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.Running());

    bool destroyed = false;
    auto guarded = loop.GetSequencer().Start(HoldsGuard(destroyed));
    loop.Step(kFrame);
    // The sequence is suspended here, so its frame is destroyed within Stop, without waiting for
    // another Step.
    guarded.Stop();
    EXPECT_TRUE(destroyed) << "stopping destroys the frame and its locals";
    guarded.Stop();  // stale handle: nothing happens
    loop.Step(kFrame);
}

TEST(Sequencer, NestedSequencesRunInline)
{
    FrameLoop loop;
    int steps = 0;
    auto handle = loop.GetSequencer().Start(Outer(steps));
    loop.Step(kFrame);
    EXPECT_EQ(steps, 1);
    loop.Step(kFrame);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.Running());
}

// Awaits the same Wait object again each round. It is held by reference, so callers pass a named
// Wait; a temporary would be gone after the Start statement.
Sequence WaitsFor(const Wait& wait, int& resumed)
{
    for (;;) {
        co_await wait;
        ++resumed;
    }
}

TEST(Sequencer, PhysicsAndEndOfFrameWaits)
{
    FrameLoop loop;
    loop.GetClock().SetFixedDeltaTime(0.02f);
    const Wait physics = NextPhysicsStep();
    const Wait endOfFrame = EndOfFrame();
    int physicsResumes = 0;
    int endResumes = 0;
    auto a = loop.GetSequencer().Start(WaitsFor(physics, physicsResumes));
    auto b = loop.GetSequencer().Start(WaitsFor(endOfFrame, endResumes));
    loop.Step(0.05f);  // two physics steps fit in 0.05 s
    EXPECT_EQ(physicsResumes, 2);
    EXPECT_EQ(endResumes, 1);
    // The 0.5 s frame adds 0.1 / 0.02 = 5 steps to the 2 from before, giving 7.
    loop.Step(0.5f);  // catch-up is capped at 0.1 s: five steps
    EXPECT_EQ(physicsResumes, 7);
    a.Stop();
    b.Stop();
}

TEST(Sequencer, TimescaleAffectsGameTimeOnly)
{
    FrameLoop loop;
    loop.GetClock().SetTimescale(-1.0f);
    EXPECT_EQ(loop.GetClock().Timescale(), 0.0f);
    int resumed = 0;
    const Wait scaled = Seconds(0.05f);
    const Wait real = SecondsRealtime(0.05f);
    auto a = loop.GetSequencer().Start(WaitsFor(scaled, resumed));
    int realResumed = 0;
    auto b = loop.GetSequencer().Start(WaitsFor(real, realResumed));
    // Six frames make 0.06 s of real time: one 0.05 s wait fits and a second does not. With
    // timescale 0, game time stands still and the scaled wait never ends.
    for (int i = 0; i < 6; ++i) {
        loop.Step(0.01f);
    }
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(realResumed, 1);
    a.Stop();
    b.Stop();
}

}  // namespace
}  // namespace tuko::engine

namespace tuko::engine {
namespace {

// Takes the Wait by value, unlike WaitsFor, so a temporary such as NextFrame() can be passed
// directly.
Sequence Mark(std::vector<std::string>& log, std::string name, Wait wait)
{
    co_await wait;
    log.push_back(name);
}

TEST(Sequencer, WaitsStartedDuringAFrameResumeOnALaterOne)
{
    FrameLoop loop;
    std::vector<std::string> log;
    std::vector<SequenceHandle> handles;
    bool once = true;
    const auto updateHook = loop.AddHook(FramePhase::Update, [&](float) {
        // The hook runs every frame; the exchange lets it start the waits in the first one alone.
        // Even Seconds(0) and a condition that is already true have to wait for a later frame.
        if (std::exchange(once, false)) {
            handles.push_back(loop.GetSequencer().Start(Mark(log, "frame", NextFrame())));
            handles.push_back(loop.GetSequencer().Start(Mark(log, "zero", Seconds(0.0f))));
            handles.push_back(loop.GetSequencer().Start(Mark(log, "until", Until([] { return true; }))));
            handles.push_back(loop.GetSequencer().Start(Mark(log, "end", EndOfFrame())));
        }
    });
    bool physicsOnce = true;
    // Started inside a physics step, this wait skips that step. A 0.02 s frame holds one step, so
    // it resumes in the next frame.
    const auto physicsHook = loop.AddHook(FramePhase::PhysicsStep, [&](float) {
        if (std::exchange(physicsOnce, false)) {
            handles.push_back(loop.GetSequencer().Start(Mark(log, "physics", NextPhysicsStep())));
        }
    });
    loop.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"})) << "only the end-of-frame wait belongs to this frame";
    loop.Step(0.02f);
    // Physics comes before update within a frame, so "physics" precedes the others, which follow
    // in the order they were started.
    EXPECT_EQ(log, (std::vector<std::string>{"end", "physics", "frame", "zero", "until"}));
}

Sequence Forever(int& resumes)
{
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// other is read only after the wait, so the caller may assign the handle after starting this
// sequence.
Sequence StopsOther(SequenceHandle& other, int& resumes)
{
    co_await NextFrame();
    other.Stop();
    ++resumes;
}

TEST(Sequencer, StoppedFromAnotherSequenceOrAHandlerNeverResumes)
{
    FrameLoop loop;
    int stopperRuns = 0;
    int victimResumes = 0;
    SequenceHandle victim;
    // The stopper was started first, so it runs before its victim within the frame.
    auto stopper = loop.GetSequencer().Start(StopsOther(victim, stopperRuns));
    // Assigned through the variable the stopper already refers to, before the Step in which it is
    // used.
    victim = loop.GetSequencer().Start(Forever(victimResumes));
    loop.Step(kFrame);
    EXPECT_EQ(stopperRuns, 1);
    EXPECT_EQ(victimResumes, 0) << "stopped earlier in the same round";
    EXPECT_FALSE(victim.Running());

    Event<> somethingHappened;
    int resumes = 0;
    auto handle = loop.GetSequencer().Start(Forever(resumes));
    const auto onSomethingHappened = somethingHappened.Subscribe([&] { handle.Stop(); });
    loop.Step(kFrame);
    somethingHappened.Raise();
    loop.Step(kFrame);
    // Resumed once by the first Step, then stopped by the event handler between frames; the second
    // Step finds nothing to resume.
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(loop.GetSequencer().RunningCount(), 0u);
    (void)stopper;
}

}  // namespace
}  // namespace tuko::engine
