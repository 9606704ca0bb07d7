#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "progression/WorldCatalogue.h"
#include "puzzle/ILevelProgress.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelParameters.h"

namespace tuko {

struct LevelInfo {
    std::int32_t WorldIndex = 0;
    std::int32_t LevelIndex = 0;
    const WorldRecord* World = nullptr;
    const tuko::LevelData* LevelData = nullptr;
};

class LevelHub;
namespace engine {
class Node;
}

// The world hub now in the scene: one per SpawnWorld, even for the same world again. The spawn
// hook builds its scene objects and fills in the hub; they are destroyed when the next world
// is spawned.
struct WorldInstance {
    const WorldRecord* World = nullptr;
    LevelHub* Hub = nullptr;
    engine::Node* HubNode = nullptr;
};

// Owner of the player's progress: completed levels, collected world items, which worlds are
// open, the last played level per world and the last world entered. Everything lives in the
// preference store; nothing else writes these keys.
class LevelManager : public SceneSingleton<LevelManager>, public ILevelProgress {
public:
    static constexpr const char* LastPlayedLevelKey = "LastPlayedLevel";
    static constexpr const char* CompletedLevelIdsKey = "CompletedLevels";
    static constexpr const char* CollectedWorldItemKey = "CollectedWorldItems";
    static constexpr const char* LastPlayedWorldIdKey = "LastPlayedWorldId";

    explicit LevelManager(const IWorldCatalogue& settings) : settings(settings) {}

    const IWorldCatalogue& settings;
    // Where the current world's hub is built.
    engine::Node* worldHolder = nullptr;
    // Hooks for the scene side: make the hub objects of a world under worldHolder (filling in
    // Hub and HubNode), and hear that they are about to go.
    std::function<void(WorldInstance&)> onSpawnHub;
    std::function<void(const WorldInstance&)> onDestroyHub;

    LevelInfo GetLevelInfo(std::int32_t levelId) const;
    LevelParameters GetTutorialLevelParameters() const { return settings.TutorialLevel().GetParameters(); }

    bool HasCompletedLevel(std::int32_t levelId) const;
    void SetLevelCompleted(std::int32_t levelId) override;
    const LevelData* FindLevel(std::int32_t levelId) const override { return GetLevelInfo(levelId).LevelData; }

    bool HasCompletedWorld(const WorldRecord& world, std::int32_t& completedCount) const;
    bool HasUnlockedWorld(const WorldRecord& world) const;
    bool HasCollectedWorldItem(const WorldRecord& world) const;
    void SetHasCollectedWorldItem(const WorldRecord& world);
    bool HasCollectedFinalWorldItem() const;

    void SetLastPlayedLevel(const LevelData& level);
    void SetLastPlayedWorld(const WorldRecord& world) { SetLastPlayedWorldId(world.Id); }
    void SpawnWorld(const WorldRecord& world);

    const WorldInstance* CurrentWorld() const { return _currentWorld.get(); }
    // The hub in the scene, when the spawn hook built one.
    LevelHub* CurrentHub() const { return _currentWorld ? _currentWorld->Hub : nullptr; }
    const LevelData* LastPlayedLevel() const { return _lastPlayedLevel; }
    void SetLastPlayedLevelData(const LevelData* level) { _lastPlayedLevel = level; }
    std::int32_t LastPlayedLevelId() const { return _lastPlayedLevelId; }
    void SetLastPlayedLevelId(std::int32_t id) { _lastPlayedLevelId = id; }
    std::int32_t LastPlayedWorldId() const;
    // Written to the store, not flushed.
    void SetLastPlayedWorldId(std::int32_t id);

    const std::vector<std::string>& CompletedLevelIds() const { return _completedOrder; }
    const std::vector<std::string>& CollectedWorldItemIds() const { return _collectedOrder; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static std::string LastPlayedLevelKeyFor(std::int32_t worldId);
    void MakeCurrent(const WorldRecord& world);
    void DestroyCurrent();
    // The set keeps membership; the list keeps the order ids entered it, which is how they are written.
    static void Load(const char* key, std::unordered_set<std::string>& set, std::vector<std::string>& order);
    static bool Add(const char* key, const std::string& id, std::unordered_set<std::string>& set,
                    std::vector<std::string>& order);

    std::unordered_set<std::string> _completedLevelIds;
    std::vector<std::string> _completedOrder;
    std::unordered_set<std::string> _collectedWorldItemIds;
    std::vector<std::string> _collectedOrder;
    std::unique_ptr<WorldInstance> _currentWorld;
    const LevelData* _lastPlayedLevel = nullptr;
    std::int32_t _lastPlayedLevelId = -1;
};

}  // namespace tuko
