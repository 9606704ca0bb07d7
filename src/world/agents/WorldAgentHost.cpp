/*
 * Connects the board's creature nodes to the agent controller, with the WorldAgent component on
 * the node as the link between them. Registering a node attaches that component if it is missing,
 * while fading and deregistering look it up and do nothing for a node without one. Enabling and
 * disabling go straight to the controller.
 */
#include "world/agents/WorldAgentHost.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentController.h"

namespace tuko {

void WorldAgentHost::RegisterAgent(engine::Node& node)
{
    WorldAgent* agent = node.Get<WorldAgent>();
    if (!agent) {
        const std::string model(WorldAgentKinds::ModelOf(node.Name()));
        const WorldAgentSettings* settings = _kinds.Settings(model);
        if (!settings) {
            engine::log::Warning("world agents: no creature \"" + model + "\"; it stays out of sight");
            node.SetActive(false);
            // Returning here keeps a node without settings out of the controller, so it never gets
            // a WorldAgent either.
            return;
        }
        if (auto* renderer = node.GetInChildren<engine::MeshRenderer>(true)) {
            // A null mesh leaves the renderer with the one it already has.
            if (auto mesh = _kinds.Mesh(model)) {
                renderer->mesh = std::move(mesh);
            }
        }
        agent = &node.Add<WorldAgent>(settings);
    }
    _controller.RegisterAgent(*agent);
}


void WorldAgentHost::EnableAgents() { _controller.EnableAgents(); }

void WorldAgentHost::FadeOutAgent(engine::Node& node)
{
    if (WorldAgent* agent = node.Get<WorldAgent>()) {
        agent->FadeOut();
    }
}

void WorldAgentHost::DeregisterAgent(engine::Node& node)
{
    if (WorldAgent* agent = node.Get<WorldAgent>()) {
        _controller.DeregisterAgent(*agent);
    }
}

void WorldAgentHost::DisableAgents() { _controller.DisableAgents(); }

}  // namespace tuko
