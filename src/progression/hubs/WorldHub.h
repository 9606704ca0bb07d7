#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "progression/hubs/HubHighlights.h"
#include "progression/hubs/TileState.h"
#include "progression/hubs/WorldHubSettings.h"
#include "ui/TransitionableComposite.h"

namespace tuko {

class HubTile;
class HubTilePath;
class WorldTile;
struct WorldRecord;
namespace engine {
class ClipPlayer;
}

// The overview island: one tile per world, completed once its item is collected, unlocked or
// locked by the progress rules, each with its count of completed levels.
class WorldHub : public TransitionableComposite {
public:
    WorldHub() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    const WorldHubSettings* settings = nullptr;
    std::vector<WorldTile*> worldTiles;  // left to right; at least one
    std::vector<HubTilePath*> paths;

    const std::vector<WorldTile*>& WorldTiles() const { return worldTiles; }
    engine::Node* LeftMostTile() const;
    engine::Node* RightMostTile() const;
    const std::vector<engine::Node*>& HighlightInstances() const { return _highlights.Instances(); }

    TileState DetermineTileState(WorldTile& tile, bool forceUnlock) const;
    void PrepareTile(WorldTile& tile, bool forceUnlock);
    void OnTileSelected(HubTile& tile);

    engine::Event<const WorldRecord&> WorldSelected;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    void StopListening();

    std::unordered_map<const HubTile*, std::vector<HubTilePath*>> _pathsByEntry;
    HubHighlights _highlights;
    std::vector<std::pair<WorldTile*, engine::Subscription>> _tileSelected;
    std::vector<engine::ClipPlayer*> _animations;
};

}  // namespace tuko
