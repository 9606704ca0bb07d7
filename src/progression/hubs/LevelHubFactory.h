#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "progression/hubs/HubBuilder.h"

namespace tuko {

struct WorldInstance;

// Makes the hub of any world of the catalogue: the level manager's spawn hook. It keeps each
// world's layout and look for the whole run, so a spawn only builds scene objects.
class LevelHubFactory {
public:
    explicit LevelHubFactory(const HubArt& art) : _art(art) {}
    LevelHubFactory(const LevelHubFactory&) = delete;
    LevelHubFactory& operator=(const LevelHubFactory&) = delete;

    // The layout's level cells run parallel to the world's levels; their level slots are filled
    // from the world record each hub is built for.
    // Returns the world's look, to dress further (its scenery in the world's theme).
    LevelHubSettings& AddWorld(std::int32_t worldId, LevelHubLayout layout, const ThemeData* theme, std::string story);

    // Nullptr for a world that was never added.
    LevelHub* Build(const WorldRecord& world, engine::Node& parent) const;
    // Fills the instance with a fresh hub under the holder (nothing without a holder).
    void Spawn(WorldInstance& instance, engine::Node* holder) const;

    // Runs on every hub built, before its first show: the scene gives it characters, its camera
    // and the hand-over to the story.
    std::function<void(LevelHub&)> onBuilt;

    const HubArt& Art() const { return _art; }

private:
    struct Entry {
        LevelHubLayout layout;
        LevelHubSettings settings;
        std::string story;
    };

    const HubArt& _art;
    std::map<std::int32_t, Entry> _worlds;  // node-based: settings keep their address
};

}  // namespace tuko
