/*
 * Checks that RenderLoop, which makes a loop window by window, gives the same 16-bit samples as
 * mixing the whole loop in one buffer. The reference path mixes, normalizes and converts; the
 * windowed path runs its fill twice, first to find the level and then to write. Two smaller tests
 * cover silence and the layer that is added after scaling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "content/sounds/Synth.h"
#include "engine/audio/AudioClip.h"

namespace tuko::content::synth {
namespace {

// At 1000 frames a second, times turn into frames easily: 19.5 s is frame 19500.
constexpr int Rate = 1000;

struct LoopCase {
    const char* name;
    int channels;
    std::size_t loopFrames;
    std::size_t firstFrame;  // where the windows begin
    std::size_t voiceFrames;
    double startSeconds;
};

class LoopWindows : public testing::TestWithParam<LoopCase> {};

std::vector<float> Ramp(std::size_t frames, float from)
{
    std::vector<float> voice(frames);
    // Counts up from the given start and scales down: from 1 this gives 0.0001, 0.0002, 0.0003. As
    // neighbours differ, a voice placed one frame off changes the result.
    std::iota(voice.begin(), voice.end(), from);
    for (float& s : voice) {
        s *= 1e-4f;
    }
    return voice;
}

// A loop made window by window must be the loop made whole, sample for sample, wherever its
// voices wrap and wherever the windows start.
TEST_P(LoopWindows, MakeTheSameSamplesAsTheWholeLoop)
{
    const LoopCase c = GetParam();
    const std::vector<float> first = Ramp(c.voiceFrames, 1.0f);
    const std::vector<float> second = Ramp(c.voiceFrames / 2 + 1, -3.0f);

    std::vector<float> whole(c.loopFrames * static_cast<std::size_t>(c.channels), 0.0f);
    const Target target{whole, c.channels, Rate, true};
    Mix(target, first, c.startSeconds, 0.7f, -0.3f);
    // The extra 0.0123 s is 12.3 frames, not a whole number, so both paths must turn a start time
    // into a frame in the same way.
    Mix(target, second, c.startSeconds + 0.0123, 0.4f, 0.5f);
    // The level depends on the sum of the voices, so scaling has to wait until both are mixed.
    Normalize(whole, 0.5f);
    std::vector<std::int16_t> expected(whole.size());
    std::transform(whole.begin(), whole.end(), expected.begin(), engine::AudioClip::FromFloat);

    int fills = 0;
    const std::vector<std::int16_t> windowed = RenderLoop(
        c.loopFrames, c.channels, Rate, 0.5f,
        [&] {
            // The outer function is called once per run over the loop and the inner one once per
            // window, so this counts runs however many windows there are.
            ++fills;
            return [&](LoopWindow window) {
                MixInto(window, first, c.startSeconds, 0.7f, -0.3f);
                MixInto(window, second, c.startSeconds + 0.0123, 0.4f, 0.5f);
            };
        },
        {}, c.firstFrame);
    EXPECT_EQ(fills, 2);  // one run for the level, one for the samples
    EXPECT_EQ(windowed, expected);
}

// Some cases in frames: 3000 from 19500 in a loop of 20000 puts the last 2500 at the start; -0.5 s
// is frame -500, the same place as 19500; 250 from 70 in a loop of 100 ends at 320 and so crosses
// the seam three times.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopWindows,
    testing::Values(LoopCase{"StereoInside", 2, 20000, 0, 300, 1.0},
                    LoopCase{"StereoAcrossTheSeam", 2, 20000, 0, 3000, 19.5},
                    LoopCase{"MonoLongerThanTwoLoops", 1, 9000, 0, 20000, 4.0},
                    LoopCase{"BeforeTheStart", 2, 20000, 0, 3000, -0.5},
                    LoopCase{"WindowsBeginPartWay", 2, 20000, 12345, 3000, 19.5},
                    LoopCase{"ShorterThanAWindow", 2, 100, 40, 250, 0.07}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopWindows, SilenceStaysSilent)
{
    // The peak is zero here, so there is no factor that could bring it to 0.7; the result must be
    // plain zeros, 5000 frames times 2 channels.
    const std::vector<std::int16_t> samples = RenderLoop(5000, 2, Rate, 0.7f, [] { return [](LoopWindow) {}; });
    EXPECT_EQ(samples, std::vector<std::int16_t>(10000, 0));
}

TEST(LoopWindows, WhatGoesOnTopIsAddedAfterScaling)
{
    // The finish is not scaled with the rest: a loop of 0.1 scaled to 0.5 under a 0.25 layer.
    const std::vector<std::int16_t> samples = RenderLoop(
        3, 1, Rate, 0.5f,
        [] {
            return [](LoopWindow window) { std::fill(window.samples.begin(), window.samples.end(), 0.1f); };
        },
        [](LoopWindow window) {
            for (float& s : window.samples) {
                s += 0.25f;
            }
        });
    // 0.1 is scaled to 0.5 and 0.25 comes on top, giving 0.75. Added before scaling, it would have
    // ended at 0.5.
    EXPECT_EQ(samples, std::vector<std::int16_t>(3, engine::AudioClip::FromFloat(0.75f)));
}

}  // namespace
}  // namespace tuko::content::synth
