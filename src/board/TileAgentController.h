#pragma once

#include <array>
#include <vector>

#include "board/TileAgentSettings.h"
#include "foundation/SceneSingleton.h"

namespace tuko {

class GameController;
class GameInterface;
class GameTile;
class GameTilePath;
class TileAgent;
struct ThemeData;

namespace engine {
class Node;
}

// The creatures of the board's waterways: one per waterway slot, made from the theme's
// templates. Each follows its waterway's water pieces from the start tile as far as the water
// runs connected; routes are rebuilt on every swap, pick and release, and stop before the
// picked tile.
class TileAgentController : public SceneSingleton<TileAgentController> {
public:
    // The three waterways' routes and the creatures' pace read the scene's game controller and
    // board unless these are set.
    GameController* controller = nullptr;
    GameInterface* board = nullptr;
    // Parent of the creatures; it must not be turned, as the routes are laid out unturned.
    engine::Node* agentHolder = nullptr;
    // For a template that brings no TileAgent of its own.
    TileAgentSettings defaultSettings;

    // Makes the creatures of a new theme (the old theme's go); a null theme only removes them.
    void SetTheme(const ThemeData* theme);
    // The board has fully appeared: the creatures of its waterways set off.
    void EnableAgents();
    // The board goes: every creature disappears and stops.
    void DisableAgents();
    // Hands each waterway's creature its route as the board stands now.
    void ResetPaths();
    // The picked tile (null when none): routes stop before its water.
    void OnTileSelected(GameTile* tile);

    // The route of waterway index (0..2): its water pieces from the start tile on.
    void GetPath(int index, std::vector<GameTilePath*>& route) const;
    std::vector<GameTilePath*> GetPath(int index) const;

    TileAgent* Agent(int slot) const { return _agents[static_cast<std::size_t>(slot)]; }
    const ThemeData* CurrentTheme() const { return _currentThemeData; }
    bool IsActive() const { return _isActive; }
    // Eight times faster while the puzzle is solved.
    float Pace() const;

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;

private:
    GameController* Controller() const;
    GameInterface* Board() const;
    bool WaterwayExists(int slot) const;
    void DestroyAgents();

    std::array<TileAgent*, 3> _agents{};
    const ThemeData* _currentThemeData = nullptr;
    bool _isActive = false;
    // The picked tile's water pieces; a handful at most.
    std::vector<const GameTilePath*> _selectedPaths;
    // Reused by every route rebuild.
    std::vector<GameTilePath*> _route;
};

}  // namespace tuko
