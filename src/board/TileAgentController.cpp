/*
 * Drives up to one swimming creature per waterway, filling its agent slots from the current
 * theme's templates and feeding each creature a route worked out from the puzzle's path. Slots
 * count from 0 while a constraint's Value counts from 1, so slot 0 serves Value 1. Enabling the
 * agents or selecting a tile recomputes the routes through GetPath and hands them to the agents,
 * which decide for themselves whether to swim on or start over. Each update then moves the
 * creatures before it advances their fades.
 */
#include "board/TileAgentController.h"

#include <algorithm>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/TileAgent.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/themes/ThemeData.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"

namespace tuko {

void TileAgentController::OnCreate()
{
    SceneSingleton<TileAgentController>::OnCreate();
    // Has to be settled before SetTheme, which passes these settings to agents it adds itself.
    if (!defaultSettings.fadeMaterial) {
        // Creatures are vertex-coloured like the board's models; fading draws them see-through.
        defaultSettings.fadeMaterial = std::make_shared<engine::Material>("Tile Agent Fade", engine::ShaderKind::Lit);
        defaultSettings.fadeMaterial->blend = engine::BlendMode::Transparent;
    }
    _selectedPaths.reserve(8);
    _route.reserve(64);
    RequestUpdate(true);
}

GameController* TileAgentController::Controller() const { return controller ? controller : GameController::Instance(); }
GameInterface* TileAgentController::Board() const { return board ? board : GameInterface::Instance(); }

// Multiplies swimming speed and divides fade time: at 8, a fade of 2 seconds is over in 0.25.
float TileAgentController::Pace() const
{
    const GameController* game = Controller();
    return game && game->IsSolved() ? 8.0f : 1.0f;
}

// Themes are compared by address, so setting the current one again keeps its creatures. New agents
// start inactive and stay still until EnableAgents switches them on.
void TileAgentController::SetTheme(const ThemeData* theme)
{
    if (theme == _currentThemeData) {
        return;
    }
    if (_currentThemeData) {
        DestroyAgents();
    }
    if (!theme) {
        return;
    }
    _currentThemeData = theme;
    engine::Scene& scene = GetScene();
    const auto& templates = theme->AgentTemplates();
    // Stops at the shorter of the two lists; a slot without a template stays null, which the other
    // loops check for.
    for (std::size_t slot = 0; slot < _agents.size() && slot < templates.size(); ++slot) {
        if (!templates[slot]) {
            continue;
        }
        engine::Node& node = scene.Instantiate(*templates[slot], agentHolder);
        TileAgent* agent = node.Get<TileAgent>();
        // A template that carries its own TileAgent keeps its own tuning; the default settings
        // serve only those without one.
        if (!agent) {
            agent = &node.Add<TileAgent>(defaultSettings);
        }
        _agents[slot] = agent;
    }
}

void TileAgentController::DestroyAgents()
{
    // Taken by reference so that the slot itself is nulled and no later loop reaches a destroyed
    // agent.
    for (TileAgent*& agent : _agents) {
        if (agent) {
            GetScene().Destroy(agent->GetNode());
            agent = nullptr;
        }
    }
}

bool TileAgentController::WaterwayExists(int slot) const
{
    const GameController* game = Controller();
    if (!game) {
        return false;
    }
    const auto& constraints = game->PathConstraints();
    return std::any_of(constraints.begin(), constraints.end(),
                       [slot](const HexPathConstraint& c) { return c.Value == slot + 1; });
}

void TileAgentController::EnableAgents()
{
    _isActive = true;
    for (std::size_t slot = 0; slot < _agents.size(); ++slot) {
        if (_agents[slot]) {
            // SetActive empties the agent's route, so it must come before ResetPaths; the first
            // route then goes straight to the fade-in, with no fade-out.
            _agents[slot]->SetActive(WaterwayExists(static_cast<int>(slot)));
        }
    }
    ResetPaths();
}

void TileAgentController::DisableAgents()
{
    _isActive = false;
    for (TileAgent* agent : _agents) {
        if (agent) {
            agent->SetActive(false);
        }
    }
}

void TileAgentController::ResetPaths()
{
    const GameController* game = Controller();
    if (!game) {
        return;
    }
    for (const HexPathConstraint& constraint : game->PathConstraints()) {
        const int slot = constraint.Value - 1;
        if (slot < 0 || slot >= static_cast<int>(_agents.size()) || !_agents[static_cast<std::size_t>(slot)]) {
            continue;
        }
        // One buffer serves every slot, since SetPath copies the pieces into the agent before the
        // next pass refills it.
        GetPath(slot, _route);
        _agents[static_cast<std::size_t>(slot)]->SetPath(_route);
    }
}

// Remembers the water pieces under the selected tile so that routes stop short of them; a null
// tile clears the list and lets routes run their full length again.
void TileAgentController::OnTileSelected(GameTile* tile)
{
    _selectedPaths.clear();
    if (tile) {
        for (const GameTilePath* piece : tile->GetNode().GetAllInChildren<GameTilePath>(true)) {
            _selectedPaths.push_back(piece);
        }
    }
    ResetPaths();
}

// Walks the puzzle's path in order and collects its water pieces, leaving the route empty when the
// game, the board or a valid index is missing.
void TileAgentController::GetPath(int index, std::vector<GameTilePath*>& route) const
{
    route.clear();
    const GameController* game = Controller();
    const GameInterface* scene = Board();
    if (!game || !scene || index < 0 || index > 2) {
        return;
    }
    bool solved = false;
    const std::vector<Tile*>& tiles = game->GetPath(index, solved);
    const std::size_t last = tiles.empty() ? 0 : tiles.size() - 1;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        GameTilePath* piece = nullptr;
        GameTile* tile = nullptr;
        if (scene->TryGetTile(tiles[k]->Coordinates, tile) && tile) {
            // The start piece and the first waterway's water sit on the tile model; the second
            // and third waterways' on their path models. So waterways 2 and 3 end on their last
            // inner tile: their end pieces are tile models too.
            const engine::Component* model = nullptr;
            if (index == 0 || k == 0) {
                model = tile->TileInstance();
            } else {
                model = index == 1 ? static_cast<const engine::Component*>(tile->Path2Instance()) : tile->Path3Instance();
            }
            piece = model ? model->GetNode().Get<GameTilePath>() : nullptr;
        }
        // The route ends before a selected piece. With the third tile selected, only the first two
        // pieces remain; with the second selected, just one does, which the agent treats as no
        // route.
        if (piece && std::find(_selectedPaths.begin(), _selectedPaths.end(), piece) != _selectedPaths.end()) {
            break;
        }
        if (piece) {
            route.push_back(piece);
        } else if (k > 0 && k < last) {
            // A gap between the ends cuts the route there, while a missing first or last piece is
            // merely skipped.
            break;
        }
    }
}

std::vector<GameTilePath*> TileAgentController::GetPath(int index) const
{
    std::vector<GameTilePath*> route;
    GetPath(index, route);
    return route;
}

void TileAgentController::OnUpdate(float deltaTime)
{
    const float pace = Pace();
    if (_isActive) {
        for (TileAgent* agent : _agents) {
            if (agent) {
                agent->UpdateAgent(deltaTime, pace);
            }
        }
    }
    // Fades run after every creature has moved, whether or not the board is up.
    for (TileAgent* agent : _agents) {
        if (agent) {
            agent->UpdateReset(deltaTime, pace);
        }
    }
}

}  // namespace tuko
