#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeDecorationEntry.h"

namespace tuko {

class WorldStaticObject;

namespace engine {
class Node;
}

// What a drawn reward adds to a board.
enum class ThemeRewardType : std::int32_t {
    ExtraDecorations = 0,  // its entries join the theme's decorations for that board
    WorldObjects = 1,      // its static objects stand on the rings around the island
    WorldAgents = 2,       // its agents roam around the island
    ParticleSystem = 3,    // its particle effect runs over the scene
};

struct ThemeRewardData {
    std::string _id;
    ThemeRewardType _type = ThemeRewardType::ExtraDecorations;
    // Its templates are its theme's, made with the theme's (see ThemeData).
    const ThemeData* _theme = nullptr;
    std::vector<ThemeDecorationEntry> _decorationEntries;
    // Empty entries are skipped by the board.
    std::vector<const WorldStaticObject*> _objects;
    std::vector<engine::Node*> _agents;
    // A template node carrying the particle effect; none when empty.
    engine::Node* _particleSystem = nullptr;

    const std::string& Id() const { return _id; }
    ThemeRewardType Type() const { return _type; }
    const std::vector<ThemeDecorationEntry>& DecorationEntries() const
    {
        CompleteTheme();
        return _decorationEntries;
    }
    const std::vector<const WorldStaticObject*>& Objects() const
    {
        CompleteTheme();
        return _objects;
    }
    const std::vector<engine::Node*>& Agents() const
    {
        CompleteTheme();
        return _agents;
    }
    engine::Node* ParticleSystem() const
    {
        CompleteTheme();
        return _particleSystem;
    }

private:
    void CompleteTheme() const
    {
        if (_theme) {
            _theme->Complete();
        }
    }
};

}  // namespace tuko
