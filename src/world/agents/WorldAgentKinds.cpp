#include "world/agents/WorldAgentKinds.h"

#include "content/models/AgentMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tuko {

namespace {

// The sea sits this far below the board's tiles; swimmers ride on it.
constexpr float SeaLevel = -0.46f;

WorldAgentSettings Kind(WorldAgentType type, RangeCurve height, RangeCurve speed,
                        const std::shared_ptr<engine::Material>& fade)
{
    WorldAgentSettings s;
    s._type = type;
    s._height = std::move(height);
    s._speed = std::move(speed);
    s._fadeMaterial = fade;
    return s;
}

// Spread evenly between min and max.
RangeCurve Between(float min, float max)
{
    return RangeCurve(engine::AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}}), min, max);
}

}  // namespace

WorldAgentKinds::WorldAgentKinds()
{
    // The board's creatures are vertex-coloured like its models; fading draws them see-through.
    auto fade = std::make_shared<engine::Material>("World Agent Fade", engine::ShaderKind::Lit);
    fade->blend = engine::BlendMode::Transparent;
    // Flight speeds are shares of the arc per second: about ten seconds over the island.
    _settings.emplace("gull", Kind(WorldAgentType::Flying, RangeCurve(), Between(0.085f, 0.12f), fade));
    _settings.emplace("crow", Kind(WorldAgentType::Flying, RangeCurve(), Between(0.08f, 0.11f), fade));
    _settings.emplace("bat", Kind(WorldAgentType::Flying, RangeCurve(), Between(0.1f, 0.14f), fade));
    // Swimming speeds are scaled by the route's length, so they read as a steady pace.
    _settings.emplace("duck", Kind(WorldAgentType::Waterbound, Between(SeaLevel, SeaLevel + 0.02f), Between(0.1f, 0.14f), fade));
    _settings.emplace("turtle", Kind(WorldAgentType::Waterbound, Between(SeaLevel - 0.03f, SeaLevel), Between(0.06f, 0.08f), fade));
    _settings.emplace("seal", Kind(WorldAgentType::Waterbound, Between(SeaLevel - 0.04f, SeaLevel), Between(0.11f, 0.15f), fade));
}

const WorldAgentSettings* WorldAgentKinds::Settings(std::string_view model) const
{
    const auto it = _settings.find(model);
    return it == _settings.end() ? nullptr : &it->second;
}

std::shared_ptr<engine::Mesh> WorldAgentKinds::Mesh(const std::string& model)
{
    if (const auto it = _meshes.find(model); it != _meshes.end()) {
        return it->second;
    }
    std::shared_ptr<engine::Mesh> mesh;
    engine::Mesh built;
    if (models::WorldAgentMesh(model, built)) {
        mesh = std::make_shared<engine::Mesh>(std::move(built));
    }
    _meshes.emplace(model, mesh);
    return mesh;
}

std::string_view WorldAgentKinds::ModelOf(std::string_view name)
{
    constexpr std::string_view prefix = "Creature_";
    constexpr std::string_view clone = "(Clone)";
    if (name.starts_with(prefix)) {
        name.remove_prefix(prefix.size());
    }
    while (name.ends_with(clone)) {
        name.remove_suffix(clone.size());
    }
    return name;
}

}  // namespace tuko
