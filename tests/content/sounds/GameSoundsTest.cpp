/*
 * Measures the synthesized sounds by their samples: length, peak, RMS level, zero crossings and,
 * for the two loops, the join from end to start. The tests share one set from Sounds(), and one of
 * them builds a second set to compare with it. The effect and loop suites run one body over the
 * rows of a table, so a sound's limits sit in its row. The last test pins the loops down to the
 * exact sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "content/sounds/GameSounds.h"

namespace tuko::content {
namespace {

using engine::AudioClip;

const GameSounds& Sounds()
{
    // Built on the first call and kept until the process ends, so the tests share one synthesis
    // and references into it stay valid.
    static const GameSounds sounds = GameSounds::Synthesize();
    return sounds;
}

struct EffectCase {
    const char* id;
    float minLength;
    float maxLength;
};

class EffectSound : public testing::TestWithParam<EffectCase> {};

TEST_P(EffectSound, IsShortAudibleUnclippedAndEndsInSilence)
{
    const EffectCase c = GetParam();
    const AudioClip* clip = nullptr;
    for (const auto& [id, entry] : Sounds().EffectEntries()) {
        if (id == c.id) {
            clip = entry;
        }
    }
    // An id missing from the entries leaves clip null, and ASSERT ends the test here before the
    // lines below use it.
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Length(), c.minLength);
    EXPECT_LE(clip->Length(), c.maxLength);
    EXPECT_LE(clip->Peak(), 1.0f);
    EXPECT_GT(clip->Peak(), 0.3f) << "loud enough to hear over the music";
    // The window is the first 0.1 s, or half the clip when that is shorter: a 0.06 s press is
    // measured over 0.03 s.
    EXPECT_GT(clip->Rms(0.0f, std::min(0.1f, clip->Length() / 2)), 0.02f) << "sounds at once, no dead start";
    EXPECT_LT(clip->Peak(clip->Length() - 0.003f), 0.01f) << "no click at the end";
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectSound,
                         testing::Values(EffectCase{"TileSelect", 0.3f, 1.0f}, EffectCase{"TileDeselect", 0.3f, 1.0f},
                                         EffectCase{"TileUnable", 0.1f, 0.5f}, EffectCase{"TileSwap", 0.4f, 1.2f},
                                         EffectCase{"PuzzleSolved", 1.0f, 3.0f}, EffectCase{"ButtonPress", 0.02f, 0.2f},
                                         EffectCase{"TogglePress", 0.02f, 0.2f}, EffectCase{"ButtonsAppear", 0.05f, 0.3f},
                                         EffectCase{"PopupAppear", 0.05f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(GameSounds, EveryEffectIdHasItsOwnClip)
{
    std::set<std::string_view> ids;
    std::set<const AudioClip*> clips;
    for (const auto& [id, clip] : Sounds().EffectEntries()) {
        ids.insert(id);
        clips.insert(clip);
    }
    EXPECT_EQ(ids.size(), Sounds().EffectEntries().size());
    // Clips are told apart by address: two ids sharing one clip would leave the set smaller than
    // the entry list.
    EXPECT_EQ(clips.size(), Sounds().EffectEntries().size());
}

TEST(GameSounds, PutBackSoundsLowerThanPickUp)
{
    // Compare where the energy sits: the number of zero crossings per second.
    const auto crossings = [](const AudioClip& clip) {
        int count = 0;
        const auto s = clip.Samples();
        for (std::size_t i = 1; i < s.size() / 4; ++i) {
            // Zero counts as the positive side: -3, 0, 5, -1 gives two crossings.
            count += (s[i - 1] < 0) != (s[i] < 0);
        }
        return count;
    };
    EXPECT_LT(crossings(Sounds().tileDeselect), crossings(Sounds().tileSelect));
}

struct LoopCase {
    const char* name;
    // A function instead of a pointer, because the table is built before the tests run; the
    // synthesis then waits until a test body calls it.
    const AudioClip* (*clip)();
    float minLength;
};

class LoopSound : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopSound, IsLongStereoNeverSilentAndLoopsWithoutAJump)
{
    const AudioClip& clip = *GetParam().clip();
    EXPECT_GE(clip.Length(), GetParam().minLength);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_LE(clip.Peak(), 1.0f);
    EXPECT_GT(clip.Peak(), 0.1f);
    // Every two seconds, something sounds.
    for (float t = 0.0f; t + 2.0f <= clip.Length(); t += 2.0f) {
        EXPECT_GT(clip.Rms(t, t + 2.0f), 0.01f) << "silence at " << t << " s";
    }
    // The end runs into the start: the step across the seam is no bigger than steps inside.
    const auto s = clip.Samples();
    int largestStep = 0;
    // Left and right samples alternate, so a step within one channel spans two places.
    for (std::size_t i = 2; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
    }
    for (std::size_t c = 0; c < 2; ++c) {
        // With 8 samples, c = 1 compares index 1 with index 7, the first and last samples of the
        // second channel.
        EXPECT_LE(std::abs(s[c] - s[s.size() - 2 + c]), largestStep);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopSound,
                         testing::Values(LoopCase{"Music", [] { return &Sounds().music; }, 60.0f},
                                         LoopCase{"Ambient", [] { return &Sounds().ambient; }, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, AreTheSameOnEveryStart)
{
    const GameSounds again = GameSounds::Synthesize();
    EXPECT_TRUE(std::equal(again.music.Samples().begin(), again.music.Samples().end(), Sounds().music.Samples().begin()));
    EXPECT_TRUE(std::equal(again.ambient.Samples().begin(), again.ambient.Samples().end(), Sounds().ambient.Samples().begin()));
}

// FNV-1a over the 16-bit samples: a change to how the loops are made must not change a sample.
std::uint64_t Fingerprint(const AudioClip& clip)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::int16_t s : clip.Samples()) {
        for (const int shift : {0, 8}) {
            // The low byte goes in first whatever the machine's byte order: -2 is 0xfffe, so 0xfe
            // and then 0xff.
            h ^= (static_cast<std::uint16_t>(s) >> shift) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

TEST(GameSounds, LoopsKeepTheirFrozenSamples)
{
    EXPECT_EQ(Sounds().music.FrameCount(), 1411200u);
    EXPECT_EQ(Fingerprint(Sounds().music), 0x93b63d27ba3c9a96ull);
    EXPECT_EQ(Sounds().ambient.FrameCount(), 882000u);
    EXPECT_EQ(Fingerprint(Sounds().ambient), 0x19d3f596d7d0e293ull);
}

}  // namespace
}  // namespace tuko::content
