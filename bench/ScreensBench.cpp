// The story painter runs when a story group is first told and twice when the title is built,
// so its cost is start-up and hand-over time.
#include <benchmark/benchmark.h>

#include "content/models/StoryPictures.h"
#include "engine/render/Texture.h"

namespace {

using tuko::content::StoryPicture;

void BM_PaintStorySlide(benchmark::State& state)
{
    const StoryPicture picture{StoryPicture::Island::Scrambled, StoryPicture::Ruvo::Scooter, StoryPicture::Tuko::Worried, 2, true, true, false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuko::content::PaintStoryPicture(picture, 270, 190));
    }
}
BENCHMARK(BM_PaintStorySlide)->Unit(benchmark::kMillisecond);

void BM_PaintTitleVignette(benchmark::State& state)
{
    const StoryPicture picture{StoryPicture::Island::Whole, StoryPicture::Ruvo::Scooter, StoryPicture::Tuko::Waving, 0, false, true, false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuko::content::PaintStoryPicture(picture, 480, 340));
    }
}
BENCHMARK(BM_PaintTitleVignette)->Unit(benchmark::kMillisecond);

}  // namespace
