// The weighted draw of decorations for runs of empty sides, against a theme of three sizes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardPools.h"
#include "board/DecorationDraw.h"
#include "board/GameTileDecoration.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/RandomSource.h"
#include "progression/themes/ThemeData.h"

namespace tuko {
namespace {

// A theme with one decoration of each size 1..3, each as likely as a bare side of the given weight.
struct ThreeSizes {
    explicit ThreeSizes(float noDecorationWeight)
    {
        theme._noDecorationWeight = noDecorationWeight;
        theme._decorationEntries = {{&Template("Grass", 1), 1.0f}, {&Template("Log", 2), 1.0f}, {&Template("Rocks", 3), 1.0f}};
        pools.UseTheme(&theme);
        draw.Prepare({});
    }
    GameTileDecoration& Template(const std::string& name, std::int32_t size)
    {
        auto& decoration = scene.CreateTemplate(name).Add<GameTileDecoration>();
        decoration.SetSize(size);
        return decoration;
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    ThemeData theme;
    BoardPools pools;
    DecorationDraw draw{pools};
};

TEST(DecorationDraw, ARunIsNeverOverfilledAndWithoutBareSidesIsFilledWhole)
{
    struct Case {
        float noDecorationWeight;
        bool filledWhole;
    };
    for (const Case c : {Case{1.0f, false}, Case{0.0f, true}}) {
        ThreeSizes t(c.noDecorationWeight);
        for (std::int32_t run = 1; run <= 6; ++run) {
            for (std::int32_t seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE("bare weight " + std::to_string(c.noDecorationWeight) + ", run " + std::to_string(run) + ", seed " +
                             std::to_string(seed));
                RandomSource rng(seed);
                std::int32_t covered = 0;
                for (const GameTileDecoration* decoration : t.draw.Draw(run, rng)) {
                    ASSERT_NE(decoration, nullptr);
                    // Copies carry their template's name, which leads them back to its pool.
                    EXPECT_NE(t.pools.DecorationPool(decoration->GetNode().Name()), nullptr);
                    covered += decoration->Size();
                }
                EXPECT_LE(covered, run);
                if (c.filledWhole) {
                    EXPECT_EQ(covered, run);
                }
            }
        }
    }
}

TEST(DecorationDraw, OneDrawOnALoneSideTakesTheSmallestDecorationOrLeavesItBare)
{
    ThreeSizes t(1.0f);
    int bare = 0;
    int decorated = 0;
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
        RandomSource rng(seed);
        std::int32_t size = 1;
        GameTileDecoration* decoration = nullptr;
        if (t.draw.TryDraw(rng, size, decoration)) {
            ASSERT_NE(decoration, nullptr);
            EXPECT_EQ(decoration->Size(), 1) << "a lone side takes only the smallest decoration";
            ++decorated;
        } else {
            EXPECT_EQ(decoration, nullptr);
            ++bare;
        }
        EXPECT_EQ(size, 0);
    }
    // A bare side and the one decoration that fits weigh the same.
    EXPECT_GT(bare, 60);
    EXPECT_GT(decorated, 60);
}

}  // namespace
}  // namespace tuko
