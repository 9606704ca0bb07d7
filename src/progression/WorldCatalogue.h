#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/LevelData.h"

namespace tuko {

struct AllowedRewardsData;

// One world of the catalogue as the progress rules see it; the hub scene that shows it is
// made from this record by a hook.
struct WorldRecord {
    std::int32_t Id = 0;
    std::string Name;
    std::vector<LevelData> Levels;
    const WorldRecord* NextWorld = nullptr;
    // The theme rewards this world's boards draw from; none draws no rewards.
    const AllowedRewardsData* AllowedRewards = nullptr;
};

// The worlds in play order and the tutorial level.
class IWorldCatalogue {
public:
    virtual ~IWorldCatalogue() = default;
    virtual const LevelData& TutorialLevel() const = 0;
    // At least one world; the first is where play begins, the last is the final world.
    virtual const std::vector<const WorldRecord*>& Worlds() const = 0;
};

// A catalogue held in memory (authored data loaded elsewhere, tools, tests).
class WorldCatalogue : public IWorldCatalogue {
public:
    const LevelData& TutorialLevel() const override { return tutorialLevel; }
    const std::vector<const WorldRecord*>& Worlds() const override { return _order; }

    // Records keep their address, so NextWorld links stay valid as worlds are added.
    WorldRecord& AddWorld(std::int32_t id, std::string name)
    {
        _worlds.push_back(std::make_unique<WorldRecord>());
        _worlds.back()->Id = id;
        _worlds.back()->Name = std::move(name);
        _order.push_back(_worlds.back().get());
        return *_worlds.back();
    }

    LevelData tutorialLevel;

private:
    std::vector<std::unique_ptr<WorldRecord>> _worlds;
    std::vector<const WorldRecord*> _order;
};

}  // namespace tuko
