#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "world/agents/WorldAgentSettings.h"

namespace tuko {

namespace engine {
class Mesh;
}

// The creatures the themes' rewards name, by model: how each moves and what it looks like.
class WorldAgentKinds {
public:
    WorldAgentKinds();

    // Null for a model that is no roaming creature.
    const WorldAgentSettings* Settings(std::string_view model) const;
    // Built on first use and kept; null for a model without a roaming shape.
    std::shared_ptr<engine::Mesh> Mesh(const std::string& model);

    // The model a board's copy of a reward's creature was made from ("Creature_gull(Clone)").
    static std::string_view ModelOf(std::string_view nodeName);

private:
    std::map<std::string, WorldAgentSettings, std::less<>> _settings;
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> _meshes;
};

}  // namespace tuko
