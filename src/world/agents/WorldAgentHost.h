#pragma once

#include "board/IWorldAgentHost.h"
#include "world/agents/WorldAgentKinds.h"

namespace tuko {

class WorldAgentController;

// Hands the board's creature copies to the controller: each copy gets its roaming shape and
// the WorldAgent that moves it, by the model it was made from.
class WorldAgentHost final : public IWorldAgentHost {
public:
    explicit WorldAgentHost(WorldAgentController& controller) : _controller(controller) {}

    void RegisterAgent(engine::Node& agent) override;
    void EnableAgents() override;
    void FadeOutAgent(engine::Node& agent) override;
    void DeregisterAgent(engine::Node& agent) override;
    void DisableAgents() override;

    WorldAgentKinds& Kinds() { return _kinds; }

private:
    WorldAgentController& _controller;
    WorldAgentKinds _kinds;
};

}  // namespace tuko
