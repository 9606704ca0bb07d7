/*
 * Builds a playable board without a window and moves it on frame by frame for the board tests.
 * SetUp makes the scene, MakeStage adds the theme library and stage, Prepare generates a level,
 * and StartAndShow brings the board into view; each step relies on the one before, though Prepare
 * makes a default stage if there is none. The catalogue is shared by all tests in the process,
 * while scene, library and stage are built afresh for each. Waiting is done by stepping the loop,
 * with a limit that ends in a test failure.
 */
#include "BoardFixture.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "board/GameTileDecoration.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "content/data/CatalogueLoader.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "progression/themes/ThemeRewardData.h"
#include "progression/themes/WorldStaticObject.h"

namespace tuko::test {

namespace {

struct LoadedCatalogue {
    std::unique_ptr<GameCatalogue> catalogue;
    std::string report;
};

const LoadedCatalogue& Loaded()
{
    // A function-local static, so loading happens on first use and only once. A failed load is
    // kept as well: later tests get the same report without another try.
    static const LoadedCatalogue loaded = [] {
        CatalogueLoadResult result = LoadCatalogue(DefaultDataDirectory());
        return LoadedCatalogue{std::move(result.catalogue), result.Report()};
    }();
    return loaded;
}

}  // namespace

const GameCatalogue& Catalogue()
{
    // The fallback keeps the returned reference valid after a failed load; looking up a level in
    // it then finds nothing.
    static const GameCatalogue empty;
    return Loaded().catalogue ? *Loaded().catalogue : empty;
}

std::string BoardLook(const GameInterface& board)
{
    std::string out;
    auto vec = [](const glm::vec3& v) {
        // Four decimals are kept, so smaller differences between two boards do not show in the
        // text.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "(%.4f %.4f %.4f)", v.x, v.y, v.z);
        return std::string(buffer);
    };
    // Lines follow the map's own order, so two looks compare equal only if their tiles are also
    // visited in the same order.
    for (const auto& [c, tile] : board.GameTileMap()) {
        out += c.ToString() + " " + TileVariantName(tile->GetTileVariant()) + " " + std::to_string(tile->TileInstance()->GetRotation());
        if (tile->Path2Instance()) {
            out += std::string(" p2 ") + TilePathVariantName(tile->Path2Variant());
        }
        if (tile->Path3Instance()) {
            out += std::string(" p3 ") + TilePathVariantName(tile->Path3Variant());
        }
        for (const GameTileDecoration* d : tile->Decorations()) {
            out += " " + d->GetNode().Name() + vec(d->GetNode().LocalPosition()) + vec(d->GetNode().LocalEulerAngles());
        }
        out += "\n";
    }
    for (const auto& [c, tile] : board.DecoTileMap()) {
        out += "ring " + c.ToString() + vec(tile->InitialPosition()) + TileVariantName(tile->GetTileVariant()) + "\n";
    }
    for (const auto& [c, object] : board.ThemeObjectMap()) {
        out += "object " + c.ToString() + " " + object->GetNode().Name() + vec(object->GetNode().LocalPosition()) +
               vec(object->GetNode().LocalScale()) + "\n";
    }
    for (const ThemeRewardData* reward : board.ActiveRewards()) {
        out += "reward " + reward->Id() + "\n";
    }
    return out;
}

void BoardFixture::SetUp()
{
    // Every board test stands on the shipped data: without it, stop here with the loader's
    // report instead of running on an empty catalogue.
    ASSERT_NE(Loaded().catalogue, nullptr) << Loaded().report;
    _scene = std::make_unique<engine::Scene>(_loop);
    _scene->Service<engine::RenderSettings>().screenSize = {1280, 720};
}

void BoardFixture::TearDown()
{
    // Undone in reverse: the stage was built from the library's theme and the scene, and the
    // library from the scene. The loop is a plain member and carries on if a test calls TearDown
    // and SetUp again.
    _stage.reset();
    _library.reset();
    _scene.reset();
}

void BoardFixture::MakeStage(const std::string& themeId, std::int32_t worldId)
{
    _library = std::make_unique<ThemeLibrary>(*_scene, Catalogue());
    const ThemeData* theme = _library->Theme(themeId);
    ASSERT_NE(theme, nullptr) << "no theme " << themeId;
    // World id 0 stands for no world, and the stage then gets null instead of a reward list.
    _stage = std::make_unique<BoardStage>(*_scene, *theme, worldId ? _library->AllowedRewards(worldId) : nullptr);
    Step();
}

void BoardFixture::Prepare(const LevelParameters& parameters, bool shuffle)
{
    ASSERT_FALSE(parameters.Layout.empty()) << "no level to prepare";
    if (!_stage) {
        // A failed ASSERT returns only from the function it stands in. Without this wrapper
        // Prepare would go on and use a stage that was never made.
        ASSERT_NO_FATAL_FAILURE(MakeStage());
    }
    bool ready = false;
    Controller().Prepare(parameters, [&ready] { ready = true; }, shuffle);
    // The route search runs on a worker: give it real time, not a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Two clocks are at work: the frames let the finished search be delivered, while the deadline
    // of 60 real seconds bounds the wait. The short sleep gives the worker time and applies only
    // while the search is running.
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        Step();
        if (Controller().IsSearching()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ASSERT_TRUE(ready) << "level " << parameters.LevelId << " was not generated";
}

void BoardFixture::StartAndShow()
{
    Board().StartBoard();
    // At 60 frames a second, 1200 frames allow 20 simulated seconds for the tiles to appear.
    for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
        Step();
    }
    ASSERT_TRUE(Board().FullyShown());
}

void BoardFixture::Step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        _loop.Step(dt);
    }
}

// The half rounds to the nearest frame: 0.33 seconds are 19.8 frames and become 20, where a bare
// cast would give 19.
void BoardFixture::StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

void BoardFixture::Settle(int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        // A swap in progress counts as movement even when no tile is tweening at that moment. A
        // board already at rest returns without a step.
        bool moving = Board().IsSwapping();
        for (const auto& [c, tile] : Board().GameTileMap()) {
            moving = moving || tile->IsTweening();
        }
        if (!moving) {
            return;
        }
        Step();
    }
    FAIL() << "the board never came to rest";
}

GameTile* BoardFixture::TileAt(HexCoordinates c) const { return Board().GameTileMap().GetOr(c, nullptr); }

// The predicate is a plain function pointer, so a lambda passed here cannot capture anything. Null
// means no tile matched.
GameTile* BoardFixture::FindTile(bool (*predicate)(const Tile&)) const
{
    for (const auto& [c, tile] : Board().GameTileMap()) {
        if (predicate(*tile->GetTile())) {
            return tile;
        }
    }
    return nullptr;
}

// Goes by the tile's point on the screen, so the board has to find the tile itself. The result can
// therefore differ from the tile passed in.
GameTile* BoardFixture::Press(const GameTile* tile) { return Board().ProcessPress(ScreenPoint(*tile)); }

LevelParameters BoardFixture::LevelById(std::int32_t id)
{
    const LevelData* level = Catalogue().FindLevel(id);
    // ASSERT cannot be used in a function that returns a value, so the failure is only recorded
    // and default parameters are returned. Prepare checks for an empty layout before it uses them.
    EXPECT_NE(level, nullptr) << "no level " << id;
    return level ? level->GetParameters() : LevelParameters{};
}

}  // namespace tuko::test
