#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/ClipStream.h"

namespace tuko::engine {
namespace {

constexpr std::uint16_t kSigned16 = 0x8010;  // SDL's AUDIO_S16LSB: what the mixer opens
constexpr DeviceFormat kDevice{2000, kSigned16, 2};

// A steady level: after resampling, every sample away from the very start sits near it, so a
// gap or a click at a loop's seam shows as a sample far from it.
AudioClip Level(float seconds, float level = 0.25f)
{
    return AudioClip("level", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), level));
}

// The samples of `frames` device frames, filled in mixer-sized pieces.
std::vector<std::int16_t> Play(ClipStream& stream, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    constexpr int kPiece = 256;  // frames the mixer asks for at a time
    for (int at = 0; at < frames; at += kPiece) {
        const int count = std::min(kPiece, frames - at);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 4);
        stream.Fill(bytes.data(), static_cast<int>(bytes.size()));
        std::memcpy(out.data() + static_cast<std::size_t>(at) * 2, bytes.data(), bytes.size());
    }
    return out;
}

TEST(ClipStream, AClipThatDoesNotLoopPlaysItsLengthThenSilence)
{
    auto stream = ClipStream::Open(Level(1.0f), false, kDevice);
    ASSERT_TRUE(stream);
    const std::vector<std::int16_t> out = Play(*stream, 3000);  // a second and a half
    EXPECT_TRUE(stream->Finished());
    const auto sounding = std::count_if(out.begin(), out.end(), [](std::int16_t s) { return s > 4000; }) / 2;
    EXPECT_NEAR(static_cast<double>(sounding), 2000.0, 20.0);  // one second at the device's rate
    EXPECT_TRUE(std::all_of(out.begin() + 2 * 2100, out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(ClipStream, ALoopingClipRunsOnAcrossItsSeamAndNeverEnds)
{
    auto stream = ClipStream::Open(Level(0.5f), true, kDevice);
    ASSERT_TRUE(stream);
    const std::vector<std::int16_t> out = Play(*stream, 5000);  // five times round
    EXPECT_FALSE(stream->Finished());
    const float expected = 0.25f * 32767.0f;
    for (std::size_t i = 2 * 40; i < out.size(); ++i) {  // past the filter's first few frames
        ASSERT_NEAR(out[i], expected, expected * 0.05f) << "sample " << i;
    }
}

// The voice may outlive the clip it was started with (the game drops its clips first).
TEST(ClipStream, KeepsTheSamplesOfAClipDroppedWhileItPlays)
{
    auto clip = std::make_unique<AudioClip>(Level(4.0f));
    auto stream = ClipStream::Open(*clip, false, kDevice);
    ASSERT_TRUE(stream);
    clip.reset();
    const std::vector<std::int16_t> out = Play(*stream, 4000);
    EXPECT_FALSE(stream->Finished());
    EXPECT_GT(out.back(), 4000);
}

TEST(ClipStream, AnEmptyClipEndsAtOnce)
{
    auto stream = ClipStream::Open(AudioClip("empty", 1000, 1, {}), true, kDevice);
    ASSERT_TRUE(stream);
    const std::vector<std::int16_t> out = Play(*stream, 100);
    EXPECT_TRUE(stream->Finished());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace tuko::engine
