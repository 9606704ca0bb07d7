#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "engine/core/ThreadPool.h"

namespace tuko::engine {

// The phases of one frame, in the order they run.
enum class FramePhase : std::uint8_t {
    Input,        // platform events, pointer dispatch
    PhysicsStep,  // zero or more times per frame, at the fixed step (dt = the fixed step)
    Update,       // components' frame updates
    LateUpdate,   // tweens, animators: after sequences have resumed
    Render,
    EndOfFrame,   // deferred destruction
    Count
};

// One loop drives everything: the window calls Step with each frame's real duration, tests
// call it with explicit durations. Per frame: input, game time advances by the scaled
// duration, physics steps catch up at the fixed step, updates, sequences resume, late update,
// render, end-of-frame sequences, end of frame.
class FrameLoop {
public:
    explicit FrameLoop(unsigned workerThreads = 2);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    void Step(float realDeltaSeconds);

    // The hook runs every frame in its phase until the subscription goes.
    Subscription AddHook(FramePhase phase, std::function<void(float deltaTime)> hook);

    // Application lifecycle (window focus, the platform's pause, quitting).
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    Event<bool> Paused;
    Event<> Quitting;

    // Target frame rate (a setting: 60, 30 with the battery saver); the window paces itself by it.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60; }

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Sequencer& GetSequencer() { return _sequencer; }
    ThreadPool& GetThreadPool() { return _threadPool; }

private:
    void RunPhase(FramePhase phase, float deltaTime);

    Clock _clock;
    Sequencer _sequencer{_clock};
    Event<float> _hooks[static_cast<int>(FramePhase::Count)];
    float _physicsAccumulator = 0.0f;
    int _targetFrameRate = 60;
    bool _paused = false;
    bool _quitRequested = false;
    ThreadPool _threadPool;  // last: joined first, while everything its work may touch still exists
};

}  // namespace tuko::engine
