/*
 * Drives the audio player over a silent audio system whose time is advanced by the frame loop, and
 * reads the results from the channels. Stored volumes are taken up on the player's first frame, so
 * preferences, channels and settings must be in place before that step. Music has its own volume,
 * while the ambience shares that of the effects. The last test checks the clip settings alone,
 * without a player.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"

namespace tuko {
namespace {

// A constant signal in one channel at 1000 samples per second, so the length follows from the
// sample count: 1.0 s gives 1000 samples.
engine::AudioClip Tone(const std::string& name, float seconds)
{
    return engine::AudioClip(name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.25f));
}

class AudioEventPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.musicClip = Tone("music", 10.0f);
        settings.ambientClip = Tone("ambient", 10.0f);
        // Only these three effects get a clip. TileSelect is left out, and a later test relies on
        // that to play a known id without a sound.
        for (const auto id : {AudioEventIds::ButtonPress, AudioEventIds::TileSwap, AudioEventIds::PuzzleSolved}) {
            settings.effectClipEntries.push_back({std::string(id), Tone(std::string(id), 1.0f)});
        }
    }

    // Started the way the game starts it: created, then the first frame.
    AudioEventPlayer& Start(int effectChannels = 3)
    {
        auto& player = scene.CreateNode("Audio").Add<AudioEventPlayer>();
        player.UseChannels(audio, effectChannels);
        player.settings = &settings;
        // The first frame is what starts the player, so the channels and settings are given to it
        // before this.
        loop.Step(0.02f);
        return player;
    }
    const engine::AudioClip* Clip(std::string_view id) const { return settings.FindClip(id); }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    // The system is tied to the loop, so clips run out as the test steps it and not in real time.
    engine::AudioSystem audio{engine::AudioSettings{.silent = true}, &loop};
    AudioEventPlayerSettings settings;
};

TEST_F(AudioEventPlayerTest, StartRestoresClampedVolumesAndStartsWhatIsAudible)
{
    struct Case {
        const char* name;
        bool storeMusic;
        float music;
        bool storeEffects;
        float effects;
        float expectMusic;
        float expectEffects;
    };
    // Stored values are limited to the range 0 to 1: 1.5 becomes 1, while -0.2 and -3 become 0.
    // With nothing stored both volumes are 1.
    for (const Case c : {Case{"defaults", false, 0, false, 0, 1, 1}, Case{"too loud", true, 1.5f, true, 0.4f, 1, 0.4f},
             Case{"negative", true, -0.2f, true, 0.0f, 0, 0}, Case{"music only", true, 0.3f, true, -3.0f, 0.3f, 0}}) {
        SCOPED_TRACE(c.name);
        // Drops the volumes stored by the case before; without it a later case could not count on
        // its own values alone.
        GameConfig::UseInMemory();
        if (c.storeMusic) {
            GameConfig::SetFloat("MusicVolume", c.music);
        }
        if (c.storeEffects) {
            GameConfig::SetFloat("EffectVolume", c.effects);
        }
        // A new scene and sound system for each case, because the stored volumes are read when a
        // player starts.
        engine::Scene fresh(loop);
        engine::AudioSystem sound(engine::AudioSettings{.silent = true}, &loop);
        auto& player = fresh.CreateNode("Audio").Add<AudioEventPlayer>();
        player.UseChannels(sound, 2);
        player.settings = &settings;
        loop.Step(0.02f);

        EXPECT_FLOAT_EQ(player.musicChannel->Volume(), c.expectMusic);
        // The ambience has no setting of its own and follows the effect volume, so in the "music
        // only" case it is silent while the music plays.
        EXPECT_FLOAT_EQ(player.ambientChannel->Volume(), c.expectEffects);
        for (auto* channel : player.effectChannels) {
            EXPECT_FLOAT_EQ(channel->Volume(), c.expectEffects);
        }
        EXPECT_EQ(player.musicChannel->IsPlaying(), c.expectMusic > 0);
        EXPECT_EQ(player.ambientChannel->IsPlaying(), c.expectEffects > 0);
        // The clip is assigned even when the volume is 0 and nothing plays, so raising the volume
        // later has something to start.
        EXPECT_EQ(player.musicChannel->Clip(), &settings.musicClip);
        EXPECT_TRUE(player.musicChannel->Loop());
    }
}

TEST_F(AudioEventPlayerTest, EffectsTakeTheChannelsInTurnAndCutTheOldest)
{
    auto& player = Start(3);
    // -1 means that no effect has been played yet, so the first one lands on channel 0.
    EXPECT_EQ(player.LastEffectChannel(), -1);
    const std::string_view ids[] = {AudioEventIds::ButtonPress, AudioEventIds::TileSwap, AudioEventIds::PuzzleSolved,
        AudioEventIds::TileSwap};
    for (const auto id : ids) {
        player.PlayEffect(id);
    }
    // Four effects on three channels use 0, 1, 2 and then 0 again.
    EXPECT_EQ(player.LastEffectChannel(), 0);
    EXPECT_EQ(player.effectChannels[0]->Clip(), Clip(AudioEventIds::TileSwap));  // the fourth cut the first
    EXPECT_EQ(player.effectChannels[1]->Clip(), Clip(AudioEventIds::TileSwap));
    EXPECT_EQ(player.effectChannels[2]->Clip(), Clip(AudioEventIds::PuzzleSolved));
    for (auto* channel : player.effectChannels) {
        EXPECT_TRUE(channel->IsPlaying());
    }

    // An id without a clip plays nothing and leaves the ring where it was.
    player.PlayEffect("NoSuchSound");
    // A real id this time, but the fixture has no clip for it; it must count as little as the
    // unknown name above.
    player.PlayEffect(AudioEventIds::TileSelect);
    EXPECT_EQ(player.LastEffectChannel(), 0);

    // Just longer than the one-second clips, so an effect ends by itself and does not loop.
    loop.Step(1.1f);
    EXPECT_FALSE(player.effectChannels[1]->IsPlaying());
}

TEST_F(AudioEventPlayerTest, SilentEffectsStillAdvanceTheRingAndStopTheAmbience)
{
    auto& player = Start(3);
    player.SetEffectVolume(0.0f);
    EXPECT_FALSE(player.ambientChannel->IsPlaying());
    player.PlayEffect(AudioEventIds::ButtonPress);
    player.PlayEffect(AudioEventIds::ButtonPress);
    // Two effects move the ring from -1 to 0 and then to 1, although no channel is given a clip.
    // The next audible effect would therefore use channel 2.
    EXPECT_EQ(player.LastEffectChannel(), 1);
    for (auto* channel : player.effectChannels) {
        EXPECT_FALSE(channel->IsPlaying());
        EXPECT_EQ(channel->Clip(), nullptr);
    }
    player.SetEffectVolume(0.7f);
    EXPECT_TRUE(player.ambientChannel->IsPlaying());
    // Channel 2 has not played anything yet, so the new volume has to reach idle channels too.
    EXPECT_FLOAT_EQ(player.effectChannels[2]->Volume(), 0.7f);
}

TEST_F(AudioEventPlayerTest, VolumeSettersStartStopAndStoreClampedValues)
{
    // Stored before Start, because the player reads its volume on its first frame and must then
    // stay quiet.
    GameConfig::SetFloat("MusicVolume", 0.0f);
    auto& player = Start();
    EXPECT_FALSE(player.musicChannel->IsPlaying());

    // Crossing from 0 to an audible volume starts the music, a change between audible volumes
    // leaves it running, and going back to 0 stops it.
    player.SetMusicVolume(0.5f);
    EXPECT_TRUE(player.musicChannel->IsPlaying());
    player.SetMusicVolume(0.2f);
    EXPECT_TRUE(player.musicChannel->IsPlaying());
    EXPECT_FLOAT_EQ(player.MusicVolume(), 0.2f);
    player.SetMusicVolume(0.0f);
    EXPECT_FALSE(player.musicChannel->IsPlaying());

    struct Case {
        float given;
        float stored;
    };
    for (const Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}}) {
        player.SetMusicVolume(c.given);
        player.SetEffectVolume(c.given);
        // The fallback of -1 lies outside the allowed range, so a value that was not stored cannot
        // pass for a clamped one.
        EXPECT_FLOAT_EQ(GameConfig::GetFloat("MusicVolume", -1), c.stored);
        EXPECT_FLOAT_EQ(GameConfig::GetFloat("EffectVolume", -1), c.stored);
        EXPECT_FLOAT_EQ(player.MusicVolume(), c.stored);
        EXPECT_FLOAT_EQ(player.EffectVolume(), c.stored);
    }
}

// Settings are values: a copy taken after the first lookup finds its own clips, also once the
// original is gone.
TEST(AudioEventPlayerSettings, ACopyLooksUpItsOwnClips)
{
    auto original = std::make_unique<AudioEventPlayerSettings>();
    for (const char* id : {"ButtonPress", "TogglePress"}) {
        original->effectClipEntries.push_back({id, engine::AudioClip(id, 1000, 1, std::vector<float>(10, 0.1f))});
    }
    // This lookup comes before the copies on purpose: anything the settings remember from it must
    // not lead a copy back to the original's clips.
    ASSERT_NE(original->FindClip("TogglePress"), nullptr);
    const AudioEventPlayerSettings copied(*original);
    AudioEventPlayerSettings assigned;
    assigned = *original;
    // With the original destroyed, a copy that still pointed into it could not give the right
    // result.
    original.reset();
    for (const auto* settings : std::array<const AudioEventPlayerSettings*, 2>{&copied, &assigned}) {
        // Compares addresses, not names: the clip found must be the element inside this object's
        // own list.
        EXPECT_EQ(settings->FindClip("ButtonPress"), &settings->effectClipEntries[0].clip);
        EXPECT_EQ(settings->FindClip("TogglePress"), &settings->effectClipEntries[1].clip);
        EXPECT_EQ(settings->FindClip("Missing"), nullptr);
    }
}

}  // namespace
}  // namespace tuko
