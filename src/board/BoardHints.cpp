/*
 * Marks a pair of tiles the controller suggests and keeps them bumping. Show finds the pair in the
 * standing board, hangs one of the board's outline markers under each tile and starts two endless
 * tween sequences that call Punch. Clear undoes all of it. BoardPicking has to ask IsHintedSwap
 * before it calls Clear, because the pair is forgotten there.
 */
#include "board/BoardHints.h"

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTileVariant.h"
#include "board/StandingBoard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"

namespace tuko {

void BoardHints::Show(GameController& controller)
{
    Tile* first = nullptr;
    Tile* second = nullptr;
    if (!controller.TryGetHintTiles(first, second)) {
        return;
    }
    // A cell without a game tile gives null, which both ShowOutline and Punch let pass.
    _first = _standing.tiles.GetOr(first->Coordinates, nullptr);
    _second = _standing.tiles.GetOr(second->Coordinates, nullptr);
    // A second Show may come while a hint is running, so the old loops and outlines go before the
    // new ones start.
    KillLoops();
    HideOutlines();
    ShowOutline(0, _first);
    ShowOutline(1, _second);
    engine::Tweens& tweens = _board.GetScene().Service<engine::Tweens>();
    const float interval = _board.Settings().HintBumpInterval;
    GameTile* one = _first;
    GameTile* two = _second;
    // The callback fires first and the interval follows: with an interval of 2, bumps start at 0,
    // 2, 4 and so on. The second tile's bumps trail by the 0.1 delay.
    _firstLoop =
        tweens.NewSequence().AppendCallback([this, one] { Punch(one, 0.0f); }).AppendInterval(interval).SetLoops(-1).SetTarget(&_board);
    _secondLoop =
        tweens.NewSequence().AppendCallback([this, two] { Punch(two, 0.1f); }).AppendInterval(interval).SetLoops(-1).SetTarget(&_board);
}

// The conditions are tested anew on every round. A failed one skips that bump and leaves the loop
// running, so a tile that is picked and then let go starts bumping again.
void BoardHints::Punch(GameTile* tile, float delay)
{
    const GameController* controller = GameController::Instance();
    if (!tile || tile->IsTweening() || tile == _standing.selected || (controller && controller->IsSolved()) ||
        !tile->TileInstance()) {
        return;
    }
    const GameInterfaceSettings& s = _board.Settings();
    engine::Node& model = tile->TileInstance()->GetNode();
    // The move below is relative, so any height left from an earlier bump would add up without
    // this reset.
    model.SetLocalPosition(glm::vec3(0.0f));
    engine::BlendableMoveLocalBy(model, glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.TileMoveDuration)
        .SetEase(s.TileMoveEaseCurve)
        .SetDelay(delay);
    tile->PunchTileContent(delay);
    // The outline swells with each bump and settles back with it.
    for (engine::MeshRenderer* outline : _board.hintMarkers) {
        if (outline && outline->GetNode().Parent() == &tile->GetNode()) {
            engine::Node& node = outline->GetNode();
            engine::KillTweensOf(node);
            node.SetLocalScale(glm::vec3(1.0f));
            engine::BlendableScaleBy(node, glm::vec3(s.HintOutlineSwell, 0.0f, s.HintOutlineSwell), s.TileMoveDuration)
                .SetEase(s.TileMoveEaseCurve)
                .SetDelay(delay);
        }
    }
}

void BoardHints::ShowOutline(std::size_t index, GameTile* tile)
{
    engine::MeshRenderer* outline = _board.hintMarkers[index];
    if (!outline || !tile) {
        return;
    }
    engine::Node& node = outline->GetNode();
    node.SetParent(&tile->GetNode(), false);
    node.SetLocalPosition(glm::vec3(0.0f, _board.Settings().HintOutlineLift, 0.0f));
    node.SetLocalScale(glm::vec3(1.0f));
    node.SetActive(true);
}

// Back under the tile holder, off, before their tiles can go back to the pools.
void BoardHints::HideOutlines()
{
    for (engine::MeshRenderer* outline : _board.hintMarkers) {
        if (!outline) {
            continue;
        }
        engine::Node& node = outline->GetNode();
        engine::KillTweensOf(node);
        node.SetLocalScale(glm::vec3(1.0f));
        node.SetActive(false);
        if (_board.tileHolder) {
            node.SetParent(_board.tileHolder, false);
        }
    }
}

void BoardHints::Clear()
{
    KillLoops();
    HideOutlines();
    _first = nullptr;
    _second = nullptr;
}

// Leaves the pair in place, so IsHintedSwap still answers afterwards; only Clear forgets it.
void BoardHints::KillLoops()
{
    _firstLoop.Kill();
    _secondLoop.Kill();
    _firstLoop = {};
    _secondLoop = {};
}

}  // namespace tuko
