/*
 * Checks that the synthesized settings hold a clip with samples for each listed event id, and for
 * music and ambience.
 */
#include <gtest/gtest.h>

#include "content/sounds/SynthesizedAudio.h"
#include "services/AudioEventIds.h"

namespace tuko::content {
namespace {

TEST(SynthesizedAudio, TheGameHasASoundForEveryEvent)
{
    const AudioEventPlayerSettings settings = SynthesizedAudioSettings();
    for (const auto id : AudioEventIds::All) {
        const engine::AudioClip* clip = settings.FindClip(id);
        ASSERT_NE(clip, nullptr) << id;
        EXPECT_FALSE(clip->Empty()) << id;
    }
    EXPECT_FALSE(settings.musicClip.Empty());
    EXPECT_FALSE(settings.ambientClip.Empty());
    // Pointers are compared, so plain text must lead to the very same clip as the constant.
    EXPECT_EQ(settings.FindClip("ButtonsAppear"), settings.FindClip(AudioEventIds::ButtonsAppear));
}

}  // namespace
}  // namespace tuko::content
