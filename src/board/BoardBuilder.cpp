/*
 * Takes a controller's puzzle and turns its tile map into pooled scene tiles under the tile
 * holder. Build is the entry point: it settles the theme first, then the rewards, then the
 * holder's position and the shuffled looks, and last walks the map to place and start each tile.
 * Placed tiles and the holder offset go into the shared StandingBoard, while the rewards stay here
 * until the next build. The settings and the tile holder must be set beforehand, as they are used
 * without a null check.
 */
#include "board/BoardBuilder.h"

#include <algorithm>
#include <vector>

#include "board/BoardPools.h"
#include "board/DecorationDraw.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/StandingBoard.h"
#include "board/TileAgentController.h"
#include "engine/scene/Node.h"
#include "foundation/RandomSource.h"
#include "progression/LevelManager.h"
#include "progression/themes/AllowedRewardsData.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {
namespace {

// Look offsets of the ordinary tiles (neither end pieces nor locked), shuffled by the level's seed.
std::vector<int> OrdinaryLooks(const GameInterfaceSettings& s, const LevelParameters& parameters, std::int32_t count, RandomSource& rng)
{
    // The variant shares are taken of all tiles but the end pieces, locked ones included, and
    // truncated. With 20 tiles, 3 paths and 2 locked, withoutEnds is 14 and ordinary 12; a share
    // of 0.25 gives 3 tiles. If the shares add up to more than ordinary, the later variants are
    // cut short.
    const std::int32_t ordinary = std::max(0, count - 2 * parameters.PathCount - parameters.LockedTileCount);
    const std::int32_t withoutEnds = count - 2 * parameters.PathCount;
    const auto c1 = static_cast<std::int32_t>(s.Variant1TilesPercentage * static_cast<float>(withoutEnds));
    const auto c2 = c1 + static_cast<std::int32_t>(s.Variant2TilesPercentage * static_cast<float>(withoutEnds));
    const auto c3 = c2 + static_cast<std::int32_t>(s.Variant3TilesPercentage * static_cast<float>(withoutEnds));
    std::vector<int> looks(static_cast<std::size_t>(ordinary), 0);
    for (std::int32_t i = 0; i < ordinary; ++i) {
        looks[static_cast<std::size_t>(i)] = i < c1 ? 2 : i < c2 ? 3 : i < c3 ? 4 : 0;
    }
    // Shuffles in place from the back, using ordinary - 1 draws, or none for fewer than two tiles.
    for (std::int32_t m = ordinary; m >= 2; --m) {
        std::swap(looks[static_cast<std::size_t>(rng.Next(m))], looks[static_cast<std::size_t>(m - 1)]);
    }
    return looks;
}

}  // namespace

// The generator is used for the reward count, the reward entries, the look shuffle and then each
// tile's Initialize, so an added or moved draw changes everything after it for the same seed.
bool BoardBuilder::Build(const GameController& controller, RandomSource& rng, const std::function<void(GameTile&)>& watchLast)
{
    const GameInterfaceSettings& s = _board.Settings();
    const LevelParameters& parameters = controller.Parameters();

    const ThemeData* theme = ThemeManager::Instance() ? ThemeManager::Instance()->ActiveTheme() : nullptr;
    // Read before UseTheme replaces it, so the change can be detected once the new rewards are
    // known.
    const ThemeData* previous = _pools.Theme();
    _pools.UseTheme(theme ? theme : _board.fallbackTheme);
    if (TileAgentController* agents = TileAgentController::Instance(); agents && _pools.Theme()) {
        agents->SetTheme(_pools.Theme());
    }

    const std::int32_t rewardCount = rng.Next(3, 4);
    // Without this, a level that allows no rewards would keep those of the last board.
    _rewards.clear();
    if (const AllowedRewardsData* allowed = CurrentAllowedRewards()) {
        _rewards = allowed->GetRandomEntries(rng, rewardCount);
    }
    // Has to follow the reward draw, because the themes of the new rewards are among those kept.
    if (_pools.Theme() != previous) {
        LetUnusedThemesGo();
    }
    _decorations.Prepare(_rewards);

    PlaceBoard(controller);

    const TileMap& tileMap = controller.GetTileMap();
    const auto count = static_cast<std::int32_t>(tileMap.Count());
    const std::vector<int> looks = OrdinaryLooks(s, parameters, count, rng);

    _standing.fullyShown = false;
    // Every tile of this board shares these flags through a pointer, so they must start unset for
    // each build.
    _goalsSet = {false, false, false};
    std::size_t nextLook = 0;
    std::int32_t j = 0;
    for (const auto& [coordinates, tile] : tileMap) {
        GameTile* gameTile = _pools.TakeBoardTile();
        // watchLast has not been called in this case, since it waits for the final tile.
        if (!gameTile) {
            return false;
        }
        gameTile->modelSource = &_board;
        _standing.tiles.Set(coordinates, gameTile);
        engine::Node& node = gameTile->GetNode();
        node.SetParent(_board.tileHolder, false);
        glm::vec3 position = _board.CoordinatesToPosition(coordinates);
        if (tile->IsLocked) {
            position.y += s.LockedTileOffset;
        }
        node.SetLocalPosition(position);
        node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        node.SetLocalScale(glm::vec3(1.0f));
        // Locked tiles get look 1 and end pieces 0; only the rest use up the shuffled list, in map
        // order.
        int look = 0;
        if (tile->IsLocked) {
            look = 1;
        } else if (tile->GoalValue == 0 && nextLook < looks.size()) {
            look = looks[nextLook++];
        }
        gameTile->Initialize(tile, look, &_goalsSet, rng);
        gameTile->ResetInitialPosition();
        if (j == count - 1) {
            watchLast(*gameTile);
        }
        gameTile->Show(j);
        ++j;
    }
    return true;
}

void BoardBuilder::LetUnusedThemesGo() const
{
    // A new theme has emptied the pools, so only this board's theme and its rewards' are in use.
    const ThemeData* theme = _pools.Theme();
    if (!theme || !theme->_maker) {
        return;
    }
    std::vector<const ThemeData*> used{theme};
    for (const ThemeRewardData* reward : _rewards) {
        if (reward) {
            used.push_back(reward->_theme);
        }
    }
    theme->_maker->KeepOnly(used);
}

const AllowedRewardsData* BoardBuilder::CurrentAllowedRewards() const
{
    // When a level manager exists its world decides alone, even if that means no rewards; the
    // fallback serves only boards without one.
    if (const LevelManager* levels = LevelManager::Instance()) {
        const WorldInstance* world = levels->CurrentWorld();
        return world && world->World ? world->World->AllowedRewards : nullptr;
    }
    return _board.fallbackRewards;
}

void BoardBuilder::PlaceBoard(const GameController& controller)
{
    const GameInterfaceSettings& s = _board.Settings();
    const LevelParameters& parameters = controller.Parameters();
    if (_board.fitToCamera) {
        _board.fitToCamera->ScaleOffset = parameters.ScaleOffset;
    }
    // A column is 1.5 units wide and a row sqrt(3) high for hexagons of outer radius 1, so this
    // centres a board of Width columns and Height rows.
    const glm::vec2 offset = s.BoardOffset;
    if (_board.boardCenter) {
        _board.boardCenter->SetLocalPosition(glm::vec3(0.75f * offset.x, 0.0f, 1.7320508f * offset.y));
    }
    // The halving sits in 0.75 for columns, but in the integer division for rows. With TileSize 1,
    // no BoardOffset, Width 7 and WidthOffset 1, x is -4.5, half of six 1.5 steps; Height 7 and
    // HeightOffset 0 give 3 rows and z of about -5.2.
    const std::int32_t columns = s.TileSize * parameters.Width;
    const std::int32_t rows = s.TileSize * (parameters.Height / 2);
    _standing.tileOffset = glm::vec3(0.75f * offset.x - 0.75f * (static_cast<float>(columns) - parameters.WidthOffset), 0.0f,
                                     1.7320508f * offset.y - 1.7320508f * (static_cast<float>(rows) - parameters.HeightOffset));
    _board.tileHolder->SetLocalPosition(_standing.tileOffset);
}

}  // namespace tuko
