#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueData.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelParameters.h"

namespace tuko::test {

// The shipped catalogue, read once for all tests.
const GameCatalogue& Catalogue();

// Everything seeded about a board's look, as text: per board tile its look, turn, path models
// and decorations (name, place, turn); per ring tile its rest pose and look; the world objects
// on the rings; the drawn rewards.
std::string BoardLook(const GameInterface& board);

// A real board in a headless scene, stepped at 60 frames a second.
class BoardFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A stage with the theme's models and, for a world id, the rewards that world allows.
    void MakeStage(const std::string& themeId = "B", std::int32_t worldId = 0);
    void Prepare(const LevelParameters& parameters, bool shuffle = true);
    // Builds the board and steps until its last tile has appeared.
    void StartAndShow();
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds);
    // Steps until no board tile is moving by itself.
    void Settle(int maxFrames = 600);

    GameInterface& Board() const { return _stage->Board(); }
    GameController& Controller() const { return _stage->Controller(); }
    BoardStage& Stage() const { return *_stage; }
    GameTile* TileAt(HexCoordinates c) const;
    // The first selectable / end-piece / locked board tile in map order.
    GameTile* FindTile(bool (*predicate)(const Tile&)) const;
    GameTile* Press(const GameTile* tile);
    glm::vec2 ScreenPoint(const GameTile& tile) const { return _stage->ScreenPointOf(tile); }

    static LevelParameters LevelById(std::int32_t id);

    engine::FrameLoop _loop{1};
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<ThemeLibrary> _library;
    std::unique_ptr<BoardStage> _stage;
};

}  // namespace tuko::test
