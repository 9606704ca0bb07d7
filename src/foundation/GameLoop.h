#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "foundation/SceneSingleton.h"

namespace tuko {

namespace engine {
class Node;
}

enum class PhysicsSimulation : std::int32_t { Automatic = 0, Manual = 1, Disabled = 2 };

struct GameLoopSettings {
    float gameTimestep = 0.04f;
    float maxGameTimestep = 0.2f;
    PhysicsSimulation physicsSimulation = PhysicsSimulation::Automatic;
    float physicsTimestep = 0.02f;
    float maxPhysicsTimestep = 0.1f;
};

// Re-broadcasts the engine's frame tick and the application pause to class-wide events, and
// gives the rest of the game the two cameras and the game time.
class GameLoop : public SceneSingleton<GameLoop> {
public:
    static engine::Event<float> UpdateFrame;
    static engine::Event<bool> Paused;

    GameLoopSettings settings;
    engine::Node* worldCamera = nullptr;
    engine::Node* charCamera = nullptr;

    static engine::Node* WorldCamera();
    static engine::Node* CharCamera();
    // Game time of the registered instance's frame loop; 0 without one.
    static double Time();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnPause(bool paused) override;
};

}  // namespace tuko
