/*
 * Keeps the player's progress in memory and mirrors it to the preference store, and swaps the
 * world hub in the scene. Creation loads the saved id lists and builds the first world's hub;
 * later changes go through Add, which writes the whole list back. World unlocking is not stored
 * but derived from the collected items and the catalogue's next-world links.
 */
#include "progression/LevelManager.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"

namespace tuko {

void LevelManager::OnCreate()
{
    SceneSingleton::OnCreate();
    // A second manager still loads progress and makes its own current world, but does not register
    // as the scene's ILevelProgress.
    if (Instance() == this) {
        ILevelProgress::Register(GetScene(), this);
    }
    _lastPlayedLevel = &settings.TutorialLevel();
    Load(CompletedLevelIdsKey, _completedLevelIds, _completedOrder);
    Load(CollectedWorldItemKey, _collectedWorldItemIds, _collectedOrder);
    if (!settings.Worlds().empty()) {
        // Goes straight to MakeCurrent rather than SpawnWorld, so starting up leaves the stored
        // last world untouched.
        MakeCurrent(*settings.Worlds().front());
    }
}

void LevelManager::MakeCurrent(const WorldRecord& world)
{
    // Stored before the hook runs, so the hook fills in the same object that CurrentWorld and
    // CurrentHub read.
    _currentWorld = std::make_unique<WorldInstance>(WorldInstance{&world});
    if (onSpawnHub) {
        onSpawnHub(*_currentWorld);
    }
}

void LevelManager::DestroyCurrent()
{
    if (!_currentWorld) {
        return;
    }
    // Called first, while the instance and its hub pointers are still in place for the hook to
    // use.
    if (onDestroyHub) {
        onDestroyHub(*_currentWorld);
    }
    if (_currentWorld->HubNode && !_currentWorld->HubNode->IsDestroying()) {
        GetScene().Destroy(*_currentWorld->HubNode);
    }
    _currentWorld.reset();
}

void LevelManager::OnDestroy()
{
    _currentWorld.reset();  // its scene objects go with the scene
    ILevelProgress::Unregister(GetScene(), this);
    SceneSingleton::OnDestroy();
}

void LevelManager::Load(const char* key, std::unordered_set<std::string>& set, std::vector<std::string>& order)
{
    set.clear();
    order.clear();
    const std::string text = GameConfig::GetString(key, "");
    std::size_t start = 0;
    // The <= lets start reach the end of the text, where the last piece is empty and gets skipped.
    // "12;7" yields "12" and "7", then start becomes 5 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Pieces are kept verbatim: an id that is not a number stays and never matches.
        std::string piece = text.substr(start, end - start);
        // A repeated id keeps its first position in the list.
        if (!piece.empty() && set.insert(piece).second) {
            order.push_back(std::move(piece));
        }
        start = end + 1;
    }
}

bool LevelManager::Add(const char* key, const std::string& id, std::unordered_set<std::string>& set,
                       std::vector<std::string>& order)
{
    // An id already present returns false and writes nothing to the store.
    if (!set.insert(id).second) {
        return false;
    }
    order.push_back(id);
    // The list is rebuilt in full: 3 and 1 followed by a new 7 are stored as "3;1;7".
    std::string joined;
    for (std::size_t i = 0; i < order.size(); ++i) {
        joined += (i ? ";" : "") + order[i];
    }
    GameConfig::SetString(key, joined);
    GameConfig::Save();
    return true;
}

LevelInfo LevelManager::GetLevelInfo(std::int32_t levelId) const
{
    const auto& worlds = settings.Worlds();
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const auto& levels = worlds[i]->Levels;
        for (std::size_t j = 0; j < levels.size(); ++j) {
            if (levels[j].Id() == levelId) {
                return {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), worlds[i], &levels[j]};
            }
        }
    }
    // Both indices are 0 here, just as for the first level of the first world, so callers must
    // test the pointers to tell a miss.
    return {};
}

bool LevelManager::HasCompletedLevel(std::int32_t levelId) const
{
    // Ids are compared as decimal text, so a stored "07" does not match level 7.
    return _completedLevelIds.count(std::to_string(levelId)) > 0;
}

void LevelManager::SetLevelCompleted(std::int32_t levelId)
{
    Add(CompletedLevelIdsKey, std::to_string(levelId), _completedLevelIds, _completedOrder);
}

bool LevelManager::HasCompletedWorld(const WorldRecord& world, std::int32_t& completedCount) const
{
    // Reset and counted in full even when the result is false, so callers can show partial
    // progress. A world without levels counts as completed.
    completedCount = 0;
    for (const LevelData& level : world.Levels) {
        completedCount += HasCompletedLevel(level.Id()) ? 1 : 0;
    }
    return completedCount == static_cast<std::int32_t>(world.Levels.size());
}

bool LevelManager::HasUnlockedWorld(const WorldRecord& world) const
{
    const auto& worlds = settings.Worlds();
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        if (i == 0 && world.Id == worlds[0]->Id) {
            return true;
        }
        // The first world that links here decides. With 10 -> 20 -> 30, world 30 opens once the
        // item of world 20 is collected; a later world that nothing links to stays locked.
        if (worlds[i]->NextWorld && world.Id == worlds[i]->NextWorld->Id) {
            return HasCollectedWorldItem(*worlds[i]);
        }
    }
    return false;
}

bool LevelManager::HasCollectedWorldItem(const WorldRecord& world) const
{
    return _collectedWorldItemIds.count(std::to_string(world.Id)) > 0;
}

void LevelManager::SetHasCollectedWorldItem(const WorldRecord& world)
{
    Add(CollectedWorldItemKey, std::to_string(world.Id), _collectedWorldItemIds, _collectedOrder);
}

bool LevelManager::HasCollectedFinalWorldItem() const
{
    const auto& worlds = settings.Worlds();
    // Final means last in catalogue order, not the end of the NextWorld links.
    return !worlds.empty() && HasCollectedWorldItem(*worlds.back());
}

std::string LevelManager::LastPlayedLevelKeyFor(std::int32_t worldId)
{
    return std::string(LastPlayedLevelKey) + "_" + std::to_string(worldId);
}

void LevelManager::SetLastPlayedLevel(const LevelData& level)
{
    // Only the address is kept, so the level must outlive its use here; catalogue levels fit that.
    _lastPlayedLevel = &level;
    _lastPlayedLevelId = level.Id();
    // Keyed by the hub in the scene, not by the level's own world.
    const std::int32_t worldId = _currentWorld && _currentWorld->World ? _currentWorld->World->Id : 0;
    // With no current world the id falls back to 0 and the key is "LastPlayedLevel_0".
    GameConfig::SetInt(LastPlayedLevelKeyFor(worldId), level.Id());
    GameConfig::Save();
}

std::int32_t LevelManager::LastPlayedWorldId() const { return GameConfig::GetInt(LastPlayedWorldIdKey, 0); }

void LevelManager::SetLastPlayedWorldId(std::int32_t id) { GameConfig::SetInt(LastPlayedWorldIdKey, id); }

void LevelManager::SpawnWorld(const WorldRecord& world)
{
    // -1 means no level has been stored for this world. Only the id is refreshed; _lastPlayedLevel
    // keeps its pointer.
    _lastPlayedLevelId = GameConfig::GetInt(LastPlayedLevelKeyFor(world.Id), -1);
    SetLastPlayedWorldId(world.Id);
    // Callers pass catalogue records, never the hub instance itself, so a fresh hub is made
    // every time, also for the world already shown.
    DestroyCurrent();
    // Must follow DestroyCurrent: MakeCurrent replaces _currentWorld, and with it the only pointer
    // held here to the old hub's node.
    MakeCurrent(world);
}

}  // namespace tuko
