#pragma once

namespace tuko {

namespace engine {
class Node;
}

// Whoever drives the creatures that roam around the island. The board makes a copy of each
// creature of its drawn rewards and hands it over, says when they may set off, when the
// board starts to go (they fade) and when each copy is about to be destroyed.
class IWorldAgentHost {
public:
    virtual ~IWorldAgentHost() = default;
    // A fresh copy under the board's parent; hidden until the creatures set off.
    virtual void RegisterAgent(engine::Node& agent) = 0;
    // The board has fully appeared.
    virtual void EnableAgents() = 0;
    virtual void FadeOutAgent(engine::Node& agent) = 0;
    virtual void DeregisterAgent(engine::Node& agent) = 0;
    // The board is gone.
    virtual void DisableAgents() = 0;
};

}  // namespace tuko
