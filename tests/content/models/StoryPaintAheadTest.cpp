#include <gtest/gtest.h>

#include "content/models/StoryPaintAhead.h"
#include "engine/render/Texture.h"

namespace tuko::content {
namespace {

using P = StoryPicture;

std::vector<std::vector<StoryPicture>> Groups()
{
    return {
        {{P::Island::Whole, P::Ruvo::Scooter, P::Tuko::Waving, 0, false, true, false},
         {P::Island::Scrambled, P::Ruvo::Angry, P::Tuko::Worried, 1, false, false, false}},
        {},
        {{P::Island::None, P::Ruvo::Sad, P::Tuko::Cheering, 3, true, false, true}},
        {{P::Island::Whole, P::Ruvo::Fishing, P::Tuko::Fishing, 4, true, true, true},
         {P::Island::Scrambled, P::Ruvo::Absent, P::Tuko::Absent, 2, false, true, false},
         {P::Island::Whole, P::Ruvo::Scooter, P::Tuko::Cheering, 0, true, false, false}},
    };
}

constexpr glm::ivec2 kSize{64, 45};

// Whichever groups are asked for ahead, in whatever order they are taken and however many
// threads paint, each picture comes out as painting it directly would, and a group taken again
// is painted again the same.
TEST(StoryPaintAhead, GivesEachGroupThePicturesPaintingThemDirectlyWould)
{
    const auto groups = Groups();
    const struct {
        unsigned threads;
        std::vector<std::size_t> ahead;
        std::vector<std::size_t> order;
    } cases[] = {{1, {}, {0, 1, 2, 3}}, {3, {3, 0}, {3, 0, 2, 1}}, {8, {2, 2, 1, 0, 3}, {2, 2, 0, 3}}};
    for (const auto& c : cases) {
        StoryPaintAhead painting(groups, kSize, c.threads);
        ASSERT_EQ(painting.GroupCount(), groups.size());
        for (const std::size_t g : c.ahead) {
            painting.PaintAhead(g);
        }
        for (const std::size_t g : c.order) {
            SCOPED_TRACE(testing::Message() << c.threads << " threads, group " << g);
            const StoryPaintAhead::Pictures pictures = painting.Take(g);
            ASSERT_EQ(pictures.size(), groups[g].size());
            for (std::size_t p = 0; p < pictures.size(); ++p) {
                ASSERT_TRUE(pictures[p]);
                const auto direct = PaintStoryPicture(groups[g][p], kSize.x, kSize.y);
                EXPECT_EQ(pictures[p]->Width(), kSize.x);
                EXPECT_EQ(pictures[p]->Height(), kSize.y);
                EXPECT_EQ(pictures[p]->Pixels(), direct->Pixels()) << "picture " << p;
            }
            // Handed over, not shared: once the taker lets go the pictures are gone.
            const StoryPaintAhead::Pictures again = painting.Take(g);
            ASSERT_EQ(again.size(), pictures.size());
            for (std::size_t p = 0; p < again.size(); ++p) {
                EXPECT_NE(again[p], pictures[p]);
                EXPECT_EQ(again[p]->Pixels(), pictures[p]->Pixels()) << "painted again, picture " << p;
            }
        }
        painting.PaintAhead(groups.size());
        EXPECT_TRUE(painting.Take(groups.size()).empty());
    }
}

// Leaving while groups are being painted (a quit at once) must neither hang nor leave a thread
// painting into freed memory.
TEST(StoryPaintAhead, CanBeDroppedBeforeItIsDone)
{
    for (int run = 0; run < 20; ++run) {
        StoryPaintAhead painting(Groups(), {270, 190}, 2);
        for (std::size_t g = 0; g < painting.GroupCount(); ++g) {
            painting.PaintAhead(g);
        }
    }
    StoryPaintAhead nothing({}, kSize);
    EXPECT_TRUE(nothing.Take(0).empty());
}

}  // namespace
}  // namespace tuko::content
