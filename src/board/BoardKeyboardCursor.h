#pragma once

#include <functional>
#include <optional>

#include "foundation/HexCoordinates.h"
#include "ui/FocusTarget.h"

namespace tuko {

class GameTile;
class KeyboardFocus;

// The keyboard's place on the board: arrows step to the neighbouring tile that lies that way
// on the screen (whichever way the view is turned), Enter or Space presses the tile under it.
// It is one stop of the keyboard focus, on the screen that owns it; Tab leaves it for the
// buttons.
class BoardKeyboardCursor final : public FocusTarget {
public:
    using PressTile = std::function<void(GameTile&)>;

    // Registers with the focus for as long as it lives; owner places it on its screen.
    BoardKeyboardCursor(KeyboardFocus& focus, const engine::Node& owner, PressTile press);
    ~BoardKeyboardCursor() override;
    BoardKeyboardCursor(const BoardKeyboardCursor&) = delete;
    BoardKeyboardCursor& operator=(const BoardKeyboardCursor&) = delete;

    // The tile under the cursor (the picked one, or the one nearest the middle of the view, until
    // the arrows move it); null without a board.
    GameTile* Tile() const;

    const engine::Node& FocusNode() const override { return _owner; }
    bool CanTakeFocus() const override;
    std::optional<ScreenRect> FocusRect() const override;
    void Activate() override;
    bool TakeArrow(engine::Key key) override;

private:
    glm::vec2 ScreenPoint(const GameTile& tile) const;
    std::optional<HexCoordinates> CellOf(const GameTile& tile) const;
    // Screen distance between neighbouring tiles' centres.
    float CellSpacing() const;

    KeyboardFocus& _focus;
    const engine::Node& _owner;
    PressTile _press;
    std::optional<HexCoordinates> _cell;
    // A run of moves along one axis keeps to the line it started on, so left and right zigzag
    // along a row of hexes instead of drifting off it.
    int _runAxis = -1;
    float _runLine = 0.0f;
    // The opposite arrow goes straight back where the last one came from.
    std::optional<HexCoordinates> _backCell;
    engine::Key _backKey = engine::Key::Unknown;
};

}  // namespace tuko
