/*
 * Forwards the frame and pause callbacks of a scene object to static events, so listeners need no
 * instance. Camera and time queries go through Instance() and give null or zero without one.
 */
#include "foundation/GameLoop.h"

#include "engine/core/FrameLoop.h"

namespace tuko {

engine::Event<float> GameLoop::UpdateFrame;
engine::Event<bool> GameLoop::Paused;

engine::Node* GameLoop::WorldCamera() { return Instance() ? Instance()->worldCamera : nullptr; }

engine::Node* GameLoop::CharCamera() { return Instance() ? Instance()->charCamera : nullptr; }

double GameLoop::Time() { return Instance() ? Instance()->Loop().GetClock().Time() : 0.0; }

void GameLoop::OnCreate()
{
    SceneSingleton::OnCreate();
    // UpdateFrame is raised only from OnUpdate, so EventScheduler's callbacks depend on these
    // updates.
    RequestUpdate(true);
}

void GameLoop::OnUpdate(float deltaTime)
{
    if (UpdateFrame.HasSubscribers()) {
        UpdateFrame.Raise(deltaTime);
    }
}

void GameLoop::OnPause(bool paused)
{
    if (Paused.HasSubscribers()) {
        Paused.Raise(paused);
    }
}

}  // namespace tuko
