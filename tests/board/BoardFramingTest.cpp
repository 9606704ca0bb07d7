// How a board reads on a phone: its framing, the step down to the rings, the rings against the
// waves. Measured from where the camera projects the cells, not from a picture.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"

namespace tuko::test {
namespace {

constexpr glm::ivec2 kPhone{540, 960};

// Screen extent of every board tile's top corners, and the narrowest tile.
struct Framing {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    float narrowestTile = 1e9f;
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

Framing FramingOf(const engine::Camera& camera, const HexMap<GameTile*>& tiles)
{
    Framing f;
    for (const auto& [c, tile] : tiles) {
        float left = 1e9f;
        float right = -1e9f;
        for (int k = 0; k < 6; ++k) {
            const float a = glm::radians(60.0f * static_cast<float>(k));
            const glm::vec2 p(camera.WorldToScreenPoint(tile->GetNode().TransformPoint({std::cos(a), 0.0f, std::sin(a)})));
            f.min = glm::min(f.min, p);
            f.max = glm::max(f.max, p);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        f.narrowestTile = std::min(f.narrowestTile, right - left);
    }
    return f;
}

// The catalogue levels with the most cells.
std::vector<std::int32_t> LargestLevels()
{
    std::vector<std::int32_t> ids;
    std::int32_t most = 0;
    for (const WorldData& world : Catalogue().worlds) {
        for (const auto& level : world.levels) {
            const LevelParameters p = level->GetParameters();
            const std::int32_t cells = p.Width * p.Height;
            if (cells > most) {
                most = cells;
                ids.clear();
            }
            if (cells == most) {
                ids.push_back(p.LevelId);
            }
        }
    }
    return ids;
}

class BoardFraming : public BoardFixture {
protected:
    void ShowLevel(std::int32_t id, glm::ivec2 screen, const std::string& theme = "B")
    {
        TearDown();
        SetUp();
        _scene->Service<engine::RenderSettings>().screenSize = screen;
        MakeStage(theme);
        Prepare(LevelById(id));
        StartAndShow();
        Step(30);
    }
};

TEST_F(BoardFraming, TheLargestBoardsSpanAPhoneWithFingerSizedTiles)
{
    const std::vector<std::int32_t> largest = LargestLevels();
    ASSERT_FALSE(largest.empty());
    for (const std::int32_t id : largest) {
        SCOPED_TRACE("level " + std::to_string(id));
        ShowLevel(id, kPhone);
        const Framing f = FramingOf(Stage().Camera(), Board().GameTileMap());
        EXPECT_GE(f.max.x - f.min.x, 0.85f * static_cast<float>(kPhone.x));
        EXPECT_GE(f.narrowestTile, 44.0f);
        // Inside the screen, leaving the top and bottom strips to the game screen's buttons.
        EXPECT_GE(f.min.x, 0.0f);
        EXPECT_LE(f.max.x, static_cast<float>(kPhone.x));
        EXPECT_GE(f.min.y, 0.08f * static_cast<float>(kPhone.y));
        EXPECT_LE(f.max.y, 0.92f * static_cast<float>(kPhone.y));
    }
}

TEST_F(BoardFraming, TheViewTurnsAboutTheBoardsMiddle)
{
    ShowLevel(LargestLevels().front(), kPhone);
    const Framing before = FramingOf(Stage().Camera(), Board().GameTileMap());
    Board().ProcessDragBegin({0.0f, 0.0f});
    Board().ProcessDrag({90.0f / Stage().boardSettings.RotateSpeed, 0.0f});
    Step();
    const Framing after = FramingOf(Stage().Camera(), Board().GameTileMap());
    EXPECT_LT(glm::distance(before.Centre(), after.Centre()), 0.04f * static_cast<float>(kPhone.x));
}

// In every world's theme: ring tops step clearly down from the playable top, and none rests
// where the sea's waves would cut through it; a hidden cell amid the tiles is a pond.
TEST_F(BoardFraming, RingTopsStepDownAndStayClearOfTheWaves)
{
    int ponds = 0;
    for (const auto& [theme, level] : {std::pair<std::string, std::int32_t>{"B", 105}, {"C", 212}, {"D", 305}, {"E", 405}, {"F", 501}}) {
        SCOPED_TRACE("theme " + theme + ", level " + std::to_string(level));
        ShowLevel(level, kPhone, theme);
        const engine::Node& sea = Stage().Sea().GetNode();
        const float seaUnit = glm::length(glm::vec3(sea.WorldMatrix()[0]));
        const float reach = engine::WaterSurface::WaveReach(*Stage().Sea().GetMaterial()) * seaUnit;
        const float tileUnit = glm::length(glm::vec3(Stage().island->WorldMatrix()[0]));
        const float top = Stage().island->Position().y;
        ASSERT_GT(reach, 0.0f);
        ASSERT_FALSE(Board().DecoTileMap().Empty());
        const auto& hidden = Controller().RemovedTileCoordinates();
        for (const auto& [c, tile] : Board().DecoTileMap()) {
            const float y = tile->GetNode().Position().y;
            EXPECT_GT(std::abs(y - sea.Position().y), reach + 0.03f * tileUnit) << "ring tile at " << c.Q << "," << c.R;
            EXPECT_LT(y, top - 0.3f * tileUnit) << "ring tile at " << c.Q << "," << c.R;
            // A hidden cell amid board tiles is a pond: its tile lies under the water.
            const bool enclosed = std::all_of(HexCoordinates::Directions.begin(), HexCoordinates::Directions.end(),
                                              [&, cell = c](HexCoordinates d) { return Board().GameTileMap().Contains(cell + d); });
            if (hidden.contains(c) && enclosed) {
                EXPECT_LT(y, sea.Position().y - reach) << "hidden cell at " << c.Q << "," << c.R;
                ++ponds;
            }
        }
    }
    EXPECT_GT(ponds, 0) << "no level here has a hidden cell amid its tiles any more: pick one that has";
}

}  // namespace
}  // namespace tuko::test
