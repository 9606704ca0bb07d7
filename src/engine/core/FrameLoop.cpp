/*
 * Advances the clock once per Step, then runs the hooks of each phase and resumes waiting
 * sequences at fixed points between them. Physics consumes scaled time from an accumulator in
 * fixed steps, so a frame may run none or several. The clock is updated before the first hook, so
 * the whole frame sees the same time.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace tuko::engine {

FrameLoop::FrameLoop(unsigned workerThreads) : _threadPool(workerThreads) {}

// Stopping here destroys the sequences' locals while the hooks and the thread pool still exist.
FrameLoop::~FrameLoop() { _sequencer.StopAll(); }

Subscription FrameLoop::AddHook(FramePhase phase, std::function<void(float)> hook)
{
    return _hooks[static_cast<int>(phase)].Subscribe(std::move(hook));
}

void FrameLoop::RunPhase(FramePhase phase, float deltaTime)
{
    _hooks[static_cast<int>(phase)].Raise(deltaTime);
}

void FrameLoop::Step(float realDeltaSeconds)
{
    const float real = std::max(realDeltaSeconds, 0.0f);
    _clock._unscaledDeltaTime = real;
    _clock._unscaledTime += real;
    _clock._deltaTime = std::min(real, _clock._maxDeltaTime) * _clock._timescale;
    _clock._time += _clock._deltaTime;
    ++_clock._frameCount;

    RunPhase(FramePhase::Input, _clock._deltaTime);

    const float step = _clock._fixedDeltaTime;
    _physicsAccumulator += _clock._deltaTime;
    // Adding 0.5 rounds to the nearest count, so 0.1 / 0.02 gives 5 even if the float quotient
    // falls just short.
    const int maxSteps = std::max(1, static_cast<int>(_clock._maxPhysicsCatchUp / step + 0.5f));
    for (int i = 0; i < maxSteps && _physicsAccumulator >= step; ++i) {
        _physicsAccumulator -= step;
        // Counted before the hooks run, so a physics wait begun in this step is stamped with it
        // and resumes in a later one.
        ++_clock._physicsStepCount;
        RunPhase(FramePhase::PhysicsStep, step);
        _sequencer.ResumePhysicsStep();
    }
    if (_physicsAccumulator >= step) {
        // Only whole steps are dropped: 0.05 left at a step of 0.02 becomes 0.01, which keeps the
        // alpha below at 0.5.
        _physicsAccumulator = std::fmod(_physicsAccumulator, step);  // too far behind: drop it
    }
    _clock._fixedAlpha = _physicsAccumulator / step;

    RunPhase(FramePhase::Update, _clock._deltaTime);
    _sequencer.ResumeFrame();
    RunPhase(FramePhase::LateUpdate, _clock._deltaTime);
    RunPhase(FramePhase::Render, _clock._deltaTime);
    _sequencer.ResumeEndOfFrame();
    RunPhase(FramePhase::EndOfFrame, _clock._deltaTime);
}

void FrameLoop::SetPaused(bool paused)
{
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    Paused.Raise(paused);
}

void FrameLoop::Quit()
{
    if (_quitRequested) {
        return;
    }
    _quitRequested = true;
    Quitting.Raise();
}

}  // namespace tuko::engine
