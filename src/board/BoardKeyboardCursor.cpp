/*
 * Lets the arrow keys walk the board by where tiles appear on the screen. The cursor remembers a
 * cell, not a tile, and Tile() looks up what stands there on every call, so swaps beneath it do no
 * harm. TakeArrow compares the screen positions of all pickable tiles and stores the winner's
 * cell, FocusRect frames the current tile, and Activate hands it to the press callback. The
 * remembered run line and back step shape the next arrow.
 */
#include "board/BoardKeyboardCursor.h"

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/KeyboardFocus.h"

namespace tuko {
namespace {

// Neighbours count as lying that way up to this angle off the arrow.
constexpr float kConeDegrees = 60.0f;
// Angles this close read as the same (the two hexes at thirty degrees either side).
constexpr float kSameAngleDegrees = 12.0f;

bool Pickable(const GameTile* tile) { return tile && tile->GetTile(); }

}  // namespace

// The focus and the owner node are held by reference, and the destructor still calls the focus, so
// it must outlive the cursor.
BoardKeyboardCursor::BoardKeyboardCursor(KeyboardFocus& focus, const engine::Node& owner, PressTile press)
    : _focus(focus), _owner(owner), _press(std::move(press))
{
    _focus.Register(*this);
}

BoardKeyboardCursor::~BoardKeyboardCursor() { _focus.Unregister(*this); }

// Needs a board with a camera. Callers get their tile from Tile() first, which gives null when
// either is absent.
glm::vec2 BoardKeyboardCursor::ScreenPoint(const GameTile& tile) const
{
    const GameInterface* board = GameInterface::Instance();
    return glm::vec2(board->worldCamera->WorldToScreenPoint(tile.GetNode().Position()));
}

std::optional<HexCoordinates> BoardKeyboardCursor::CellOf(const GameTile& tile) const
{
    for (const auto& [cell, standing] : GameInterface::Instance()->GameTileMap()) {
        if (standing == &tile) {
            return cell;
        }
    }
    return std::nullopt;
}

// Tries the remembered cell, then the picked tile, then the tile nearest the middle of the view.
// The last two are not stored, so until an arrow or a press sets the cell, the answer can change
// with the selection or the camera.
GameTile* BoardKeyboardCursor::Tile() const
{
    const GameInterface* board = GameInterface::Instance();
    if (!board || !board->worldCamera) {
        return nullptr;
    }
    GameTile* tile = nullptr;
    if (_cell && board->TryGetTile(*_cell, tile) && Pickable(tile)) {
        return tile;
    }
    if (Pickable(board->SelectedTile())) {
        return board->SelectedTile();
    }
    const glm::vec2 middle = glm::vec2(board->worldCamera->ViewportToScreenPoint({0.5f, 0.5f, 0.0f}));
    GameTile* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [cell, candidate] : board->GameTileMap()) {
        if (!Pickable(candidate)) {
            continue;
        }
        const float d = glm::distance(ScreenPoint(*candidate), middle);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

// Takes the shortest screen distance from the current tile to another pickable one, so Tile() must
// not be null here. A lone tile has no neighbour to measure and gets 64.
float BoardKeyboardCursor::CellSpacing() const
{
    const GameInterface* board = GameInterface::Instance();
    const GameTile* tile = Tile();
    float spacing = std::numeric_limits<float>::max();
    for (const auto& [cell, other] : board->GameTileMap()) {
        if (other != tile && Pickable(other)) {
            spacing = std::min(spacing, glm::distance(ScreenPoint(*other), ScreenPoint(*tile)));
        }
    }
    return spacing == std::numeric_limits<float>::max() ? 64.0f : spacing;
}

bool BoardKeyboardCursor::CanTakeFocus() const
{
    // A solved board still takes the cursor: the press that goes on after it is the screen's to
    // read (the board itself refuses it).
    const GameInterface* board = GameInterface::Instance();
    return board && board->FullyShown() && !board->IsTearingDown() && Tile();
}

std::optional<ScreenRect> BoardKeyboardCursor::FocusRect() const
{
    const GameTile* tile = Tile();
    if (!tile) {
        return std::nullopt;
    }
    const glm::vec2 centre = ScreenPoint(*tile);
    // A spacing of 64 gives a 64 by 64 square. At a spacing of 20 the half size would be 10, so
    // the lower limit raises it to 12.
    const glm::vec2 half(std::clamp(CellSpacing() * 0.5f, 12.0f, 120.0f));
    return ScreenRect{centre - half, centre + half};
}

void BoardKeyboardCursor::Activate()
{
    GameTile* tile = Tile();
    if (!tile) {
        return;
    }
    // The cursor stays on this cell, whatever the press moves there.
    _cell = CellOf(*tile);
    _press(*tile);
}

// False only when there is no tile to start from; an arrow that finds nothing still counts as
// taken.
bool BoardKeyboardCursor::TakeArrow(engine::Key key)
{
    GameTile* from = Tile();
    if (!from) {
        return false;
    }
    const glm::vec2 direction = key == engine::Key::Left    ? glm::vec2(-1, 0)
                                : key == engine::Key::Right ? glm::vec2(1, 0)
                                : key == engine::Key::Up    ? glm::vec2(0, 1)
                                                            : glm::vec2(0, -1);
    const std::optional<HexCoordinates> fromCell = CellOf(*from);
    const engine::Key opposite = key == engine::Key::Left    ? engine::Key::Right
                                 : key == engine::Key::Right ? engine::Key::Left
                                 : key == engine::Key::Up    ? engine::Key::Down
                                                             : engine::Key::Up;
    GameTile* back = nullptr;
    // After Right from A to B, Left returns to A and stores B for Right, so the two keys toggle
    // between the same cells even where the search would choose another.
    if (key == _backKey && _backCell && GameInterface::Instance()->TryGetTile(*_backCell, back) && Pickable(back)) {
        _cell = _backCell;
        _backCell = fromCell;
        _backKey = opposite;
        return true;
    }
    const int axis = direction.x != 0.0f ? 0 : 1;
    const glm::vec2 origin = ScreenPoint(*from);
    // For sideways moves the line is the screen height where the run began, for vertical ones the
    // horizontal position. It is set again only when the axis changes, so zigzag steps do not
    // shift it.
    if (axis != _runAxis) {
        _runAxis = axis;
        _runLine = origin[1 - axis];
    }
    // With a spacing of 50, tiles up to 65 away count as neighbours, which leaves room for uneven
    // distances on the screen.
    const float neighbourReach = CellSpacing() * 1.3f;
    const float cone = std::tan(glm::radians(kConeDegrees));

    // Neighbours first (nearest angle, then nearest the run's line); past a gap in the island,
    // the nearest tile that way.
    GameTile* best = nullptr;
    HexCoordinates bestCell{};
    bool bestIsNeighbour = false;
    float bestAngle = 0.0f, bestLine = 0.0f, bestScore = 0.0f;
    const GameInterface* board = GameInterface::Instance();
    for (const auto& [cell, tile] : board->GameTileMap()) {
        if (tile == from || !Pickable(tile)) {
            continue;
        }
        const glm::vec2 at = ScreenPoint(*tile);
        const glm::vec2 offset = at - origin;
        const float along = glm::dot(offset, direction);
        const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Along must exceed one unit, which drops tiles level with or behind the start. The cone
        // allows about 1.73 aside per unit along: 10 forward permits 17.3 to the side.
        if (along <= 1.0f || aside > along * cone) {
            continue;
        }
        const bool neighbour = glm::length(offset) <= neighbourReach;
        const float angle = glm::degrees(std::atan2(aside, along));
        const float line = std::abs(at[1 - axis] - _runLine);
        // Used past a gap, where straying sideways costs double: a tile 100 straight ahead scores
        // 100 and beats one 60 ahead and 30 aside, at 120.
        const float score = along + 2.0f * aside;
        bool better = !best;
        if (best && neighbour != bestIsNeighbour) {
            better = neighbour;
        } else if (best && neighbour) {
            // Angles of 28 and 32 degrees differ by less than 12, so the run's line decides; 0
            // against 30 is settled by the angle.
            better = std::abs(angle - bestAngle) > kSameAngleDegrees ? angle < bestAngle : line < bestLine;
        } else if (best) {
            better = score < bestScore;
        }
        if (better) {
            best = tile;
            bestCell = cell;
            bestIsNeighbour = neighbour;
            bestAngle = angle;
            bestLine = line;
            bestScore = score;
        }
    }
    if (best) {
        _cell = bestCell;
        _backCell = fromCell;
        _backKey = opposite;
    }
    // At the island's edge the cursor stays: only Tab leaves the board.
    return true;
}

}  // namespace tuko
