#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "progression/hubs/HubHighlights.h"
#include "progression/hubs/LevelHubSettings.h"
#include "progression/hubs/TileState.h"
#include "ui/TransitionableComposite.h"

namespace tuko {

class HubCharacter;
class HubTile;
class HubTilePath;
class LevelTile;
class TransferTile;
struct LevelData;
struct ThemeData;
struct WorldRecord;
namespace engine {
class Camera;
class Material;
class ClipPlayer;
class MeshRenderer;
}  // namespace engine

// A world's island hub: every level is a tile, joined by paths from the entry to the exit,
// where the world's item waits. The hub decides each tile's state from the stored progress,
// puts Tuko and Ruvo in place, and turns taps into a level start, a shake or the collection of
// the item. Everything it is made of is set before its creation step (see LevelHubBuilder).
class LevelHub : public TransitionableComposite {
public:
    static constexpr float RewardFlightDuration = 1.75f;
    static constexpr float RewardFlightDepth = 20.0f;
    static constexpr float CollectionBlockDuration = 2.5f;
    static constexpr float CharacterJumpHeight = 30.0f;
    static constexpr float CharacterJumpDuration = 0.8f;

    LevelHub() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    const WorldRecord* world = nullptr;  // id, name and next world
    const LevelHubSettings* settings = nullptr;
    // Either may be empty: the hub then simply has no one standing on it.
    HubCharacter* tuko = nullptr;
    HubCharacter* ruvo = nullptr;
    TransferTile* enterTile = nullptr;
    TransferTile* exitTile = nullptr;
    std::vector<LevelTile*> levelTiles;
    std::vector<HubTilePath*> paths;
    std::string story;  // the slides told once the item is collected
    engine::Node* reward = nullptr;
    engine::Camera* worldCamera = nullptr;  // where the collected item flies to
    // Called when the item's collection hands over to the story (2.5 s after the tap).
    std::function<void(const std::string& story)> showStory;

    std::int32_t Id() const;
    const std::string& Name() const;
    const WorldRecord* NextWorld() const;
    const LevelHubSettings* Settings() const { return settings; }
    const ThemeData* Theme() const { return settings ? settings->theme : nullptr; }
    const std::vector<const LevelData*>& Levels() const { return _levels; }
    bool IsTutorial() const { return _tutorial; }
    engine::Node* FocusTarget() const { return _focusTarget; }
    const std::vector<engine::Node*>& HighlightInstances() const { return _highlights.Instances(); }

    // Builds Levels from the level tiles, once.
    void Initialize();
    // Places the characters and picks where the scroller starts; before every show.
    void PrepareCharacters();
    // Where the level scroller starts, from the entry (0) to the exit (1).
    float ScrollerPosition() const;
    void ShowTuko();
    void ShowRuvo();
    // Fades every unlocked tile's highlight in.
    void SetHighlights();

    TileState DetermineTileState(const HubTile& tile, bool forceUnlock) const;
    std::shared_ptr<engine::Material> ApplyTileState(HubTile& tile, bool forceUnlock);
    void PrepareTile(LevelTile& tile, bool forceUnlock);
    void PrepareTile(TransferTile& tile, bool forceUnlock);
    void OnTileSelected(HubTile& tile);
    void CollectWorldItem();

    engine::Event<const LevelData&> LevelSelected;
    engine::Event<> ItemCollected;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    void ColourPath(HubTilePath& path);
    void Listen(HubTile& tile);
    void StopListening();
    void PlaceOn(HubCharacter& character, HubTile& tile, bool isTuko);
    void StopWaitingOnTiles();
    void OnTukoTileStateChanged(HubTile& tile, TransitionState state);
    void OnRuvoTileStateChanged(HubTile& tile, TransitionState state);
    void JumpAway(HubCharacter& character);
    bool HubTutorialCompleted() const;

    std::unordered_map<const HubTile*, std::vector<HubTilePath*>> _pathsByEntry;
    HubHighlights _highlights;
    std::vector<std::pair<HubTile*, engine::Subscription>> _tileSelected;
    // The tile each character waits on to finish showing, with the subscription.
    HubTile* _tukoTile = nullptr;
    StateChangedEvent::Token _tukoToken = 0;
    HubTile* _ruvoTile = nullptr;
    StateChangedEvent::Token _ruvoToken = 0;
    std::vector<engine::ClipPlayer*> _animations;
    std::vector<const LevelData*> _levels;
    engine::Node* _focusTarget = nullptr;
    bool _initialized = false;
    bool _tutorial = true;
    bool _collecting = false;
};

}  // namespace tuko
