// Tuko reacts to the player from his window: picks, refusals, lifts and swaps, a nudge with a
// hint for a player gone idle, and a slap after a flurry of taps on him. A tap on Ruvo dismisses
// him.
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "foundation/EventScheduler.h"
#include "world/characters/CharacterManager.h"

namespace tuko {
namespace {

constexpr float HintIdleSeconds = 60.0f;
constexpr int SlapTapCount = 20;

}  // namespace

void CharacterManager::SubscribeBoard()
{
    GameInterface* board = GameInterface::Instance();
    if (!board || !_boardEvents.empty()) {
        return;
    }
    _boardEvents.push_back(board->TilePressed.Subscribe([this](GameTile* t, bool s) { OnGameTilePressed(t, s); }));
    _boardEvents.push_back(board->TileSelected.Subscribe([this](GameTile* t) { OnGameTileSelected(t); }));
    _boardEvents.push_back(board->TileDeselected.Subscribe([this](GameTile* t) { OnGameTileDeselected(t); }));
    _boardEvents.push_back(board->TilesSwapping.Subscribe([this](GameTile* a, GameTile* b) { OnGameTilesSwapping(a, b); }));
}

void CharacterManager::NudgeIdlePlayer()
{
    if (ShowingOrShown(_goodWindow) && Now() - _lastInputTime > HintIdleSeconds) {
        _goodWindow->SetTrigger("Hint");
        _lastInputTime = Now();
    }
}

void CharacterManager::OnGoodWindowTapped()
{
    if (++_tapCount >= SlapTapCount) {
        _tapCount = 0;
        if (Character* tuko = GoodWindow()) {
            tuko->SetTrigger("Slap");
        }
    }
}

void CharacterManager::OnEvilWindowTapped()
{
    _mischief.SetRunning(false);
    ReturnHeldProp();
    KillWiggle();
    if (_evilWindow) {
        _evilWindow->SetTrigger("Dismiss");
        _evilWindow->SetBool("Is Angry", true);
        _evilWindow->SetBool("Is Talking", false);
    }
}

void CharacterManager::OnGameTilePressed(GameTile* tile, bool selectable)
{
    if (selectable) {
        return;
    }
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Refuse");
    }
    LaunchPropsFromTile(tile);
}

void CharacterManager::OnGameTileSelected(GameTile* tile)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Lift");
        tuko->SetBool("Is Lifting", true);
    }
    // The tile is on its way up by then.
    EventScheduler::Schedule(0.15f, [this, tile] {
        // Only while the tile still stands on this board: a board taken down meanwhile keeps
        // its tiles in pools, not on the island.
        GameInterface* board = GameInterface::Instance();
        if (!board) {
            return;
        }
        for (const auto& [coordinates, standing] : board->GameTileMap()) {
            if (standing == tile) {
                LaunchPropsFromTile(tile);
                return;
            }
        }
    });
}

void CharacterManager::OnGameTileDeselected(GameTile* /*tile*/)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Lower");
        tuko->SetBool("Is Lifting", false);
    }
}

void CharacterManager::OnGameTilesSwapping(GameTile* /*first*/, GameTile* /*second*/)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Swap");
        tuko->SetBool("Is Lifting", false);
    }
}

}  // namespace tuko
