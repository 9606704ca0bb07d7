/*
 * Plays constant-level clips through AudioSystem channels and checks when each starts, ends,
 * restarts or is cut. The channel tests ask for silent mode, where Update moves the playing time
 * on and nothing waits for a device; two system tests let a FrameLoop's Step do that instead.
 * Others choose an SDL driver through the environment before building the system, to reach the
 * real mixer or the fallback to silence. Channels are given clips by address, so a clip normally
 * outlives its playing, and the last test breaks that on purpose. Two tests look at AudioClip's
 * own samples and levels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// One channel, so samples equal frames: 0.5 s at rate 1000 gives 500 samples. The count is cut
// down to a whole number.
AudioClip Beep(float seconds, int rate = 1000)
{
    return AudioClip("beep", rate, 1, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f));
}

TEST(AudioChannel, PlaysForTheClipsLengthThenStops)
{
    AudioSystem audio({.silent = true});
    const AudioClip clip = Beep(0.5f);
    AudioChannel& fx = audio.CreateChannel("fx");
    EXPECT_FALSE(fx.IsPlaying());
    fx.SetClip(&clip);
    fx.Play();
    EXPECT_TRUE(fx.IsPlaying());
    audio.Update(0.3f);
    EXPECT_TRUE(fx.IsPlaying());
    // 0.6 s in all, past the clip's 0.5 s.
    audio.Update(0.3f);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(AudioChannel, PlayRestartsFromTheStartCuttingWhatPlayed)
{
    AudioSystem audio({.silent = true});
    const AudioClip clip = Beep(0.5f);
    AudioChannel& fx = audio.CreateChannel("fx");
    fx.SetClip(&clip);
    fx.Play();
    audio.Update(0.4f);
    fx.Play();
    // Without the restart the clip would be 0.8 s in and over; with it, 0.4 s of 0.5 s has played.
    audio.Update(0.4f);
    EXPECT_TRUE(fx.IsPlaying()) << "a restart plays the whole clip again";
    audio.Update(0.2f);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(AudioChannel, LoopingKeepsPlayingUntilStopped)
{
    AudioSystem audio({.silent = true});
    const AudioClip clip = Beep(0.5f);
    AudioChannel& music = audio.MusicChannel();
    music.SetClip(&clip);
    music.SetLoop(true);
    music.Play();
    for (int i = 0; i < 10; ++i) {
        // Ten steps make 3.7 s, over seven times round the clip, and the steps do not line up with
        // its end.
        audio.Update(0.37f);
    }
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST(AudioChannel, WithoutAClipPlayOnlyStops)
{
    AudioSystem audio({.silent = true});
    const AudioClip clip = Beep(1.0f);
    const AudioClip empty;
    AudioChannel& fx = audio.CreateChannel("fx");
    fx.SetClip(&clip);
    fx.Play();
    // The cast gives both list elements one type; a bare nullptr beside &empty would not compile
    // in this loop.
    for (const AudioClip* next : {static_cast<const AudioClip*>(nullptr), &empty}) {
        fx.SetClip(&clip);
        // The real clip is started again in each round, so that the Play below has a sound to
        // stop.
        fx.Play();
        fx.SetClip(next);
        fx.Play();
        EXPECT_FALSE(fx.IsPlaying());
    }
}

TEST(AudioChannel, VolumeIsClampedToZeroToOne)
{
    AudioSystem audio({.silent = true});
    AudioChannel& fx = audio.CreateChannel("fx");
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& [given, stored] : cases) {
        fx.SetVolume(given);
        EXPECT_FLOAT_EQ(fx.Volume(), stored) << given;
    }
}

TEST(AudioChannel, ChannelsInRotationCutOnlyTheirOwnSound)
{
    // The way the game plays effects: a ring of channels, each new effect on the next one.
    AudioSystem audio({.silent = true});
    const AudioClip clip = Beep(1.0f);
    std::vector<AudioChannel*> ring;
    for (int i = 0; i < 3; ++i) {
        // The ring keeps addresses, so a channel must stay where it is while later ones are
        // created.
        ring.push_back(&audio.CreateChannel("fx " + std::to_string(i)));
        ring.back()->SetClip(&clip);
    }
    for (int effect = 0; effect < 3; ++effect) {
        ring[static_cast<std::size_t>(effect)]->Play();
        audio.Update(0.3f);
    }
    // Started at 0, 0.3 and 0.6 s: now at 0.9 s all three sound; the fourth effect reuses the first.
    for (AudioChannel* channel : ring) {
        EXPECT_TRUE(channel->IsPlaying());
    }
    // Now at 1.1 s: the first channel has run out, while the others are 0.8 s and 0.5 s in.
    audio.Update(0.2f);
    EXPECT_FALSE(ring[0]->IsPlaying());
    ring[0]->Play();
    // At 1.6 s the restarted first channel is 0.5 s in, the second is 1.3 s past its start and the
    // third has just used up its 1 s.
    audio.Update(0.5f);
    EXPECT_TRUE(ring[0]->IsPlaying());
    EXPECT_FALSE(ring[1]->IsPlaying());
    EXPECT_FALSE(ring[2]->IsPlaying());
    EXPECT_EQ(audio.ChannelCount(), 4u) << "the music channel plus the ring";
}

TEST(AudioSystem, AttachedToTheLoopClipsEndInRealTimeEvenWhenTheGameIsSlowed)
{
    FrameLoop loop(0);
    // Game time stands still, yet the two steps below add up to 0.3 s and end the 0.25 s clip.
    loop.GetClock().SetTimescale(0.0f);
    AudioSystem audio({.silent = true}, &loop);
    const AudioClip clip = Beep(0.25f);
    AudioChannel& fx = audio.CreateChannel("fx");
    fx.SetClip(&clip);
    fx.Play();
    loop.Step(0.1f);
    EXPECT_TRUE(fx.IsPlaying());
    loop.Step(0.2f);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(AudioSystem, AsASceneServiceItTakesTheScenesSettings)
{
    FrameLoop loop(0);
    Scene scene(loop);
    // Set before the scene is first asked for its AudioSystem, so that the system starts out with
    // it.
    scene.Service<AudioSettings>().silent = true;
    // In place before the system is built, to catch what opening it logs.
    log::Capture capture;
    AudioSystem& audio = scene.Service<AudioSystem>();
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_TRUE(capture.Lines().empty()) << "asked for silence: nothing to report";
    const AudioClip clip = Beep(0.25f);
    audio.MusicChannel().SetClip(&clip);
    audio.MusicChannel().Play();
    loop.Step(0.3f);
    EXPECT_FALSE(audio.MusicChannel().IsPlaying()) << "the scene's loop keeps its time";
}

TEST(AudioSystem, WithoutADeviceFallsBackToSilenceWithOneLine)
{
    // No driver that can open: SDL's own "disk" driver is never picked implicitly, so ask for
    // a driver that does not exist.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. From then on previous only
    // tells whether the variable was set, which an empty saved could not.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    log::Capture capture;
    {
        AudioSystem audio;
        EXPECT_TRUE(audio.IsSilent());
        const AudioClip clip = Beep(0.2f);
        audio.MusicChannel().SetClip(&clip);
        audio.MusicChannel().Play();
        // A silent system still reports playing, so callers need no special case for a machine
        // without sound.
        EXPECT_TRUE(audio.MusicChannel().IsPlaying());
    }
    EXPECT_EQ(capture.Lines().size(), 1u);
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(AudioSystem, TheDummyDriverOpensTheMixer)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log::Capture capture;
    AudioSystem audio;
    EXPECT_FALSE(audio.IsSilent());
    EXPECT_TRUE(capture.Lines().empty());
    const AudioClip clip = Beep(1.0f, 22050);
    AudioChannel& fx = audio.CreateChannel("fx");
    fx.SetClip(&clip);
    fx.SetVolume(0.5f);
    fx.Play();
    EXPECT_TRUE(fx.IsPlaying());
    {
        // A second system must not take the first one's mixer channels.
        AudioSystem second;
        // The first system holds the mixer, so the second goes silent and logs the one line.
        EXPECT_TRUE(second.IsSilent());
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    // Asked once second is destroyed: neither its start nor its end may stop the first system's
    // sound.
    EXPECT_TRUE(fx.IsPlaying());
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(AudioClip, LevelsAndLength)
{
    std::vector<float> samples(2000, 0.0f);
    for (std::size_t i = 1000; i < 2000; ++i) {
        // Even samples are the left channel, odd ones the right. The two have opposite signs, so a
        // level taken from their sum would come out as zero.
        samples[i] = (i % 2 == 0) ? 0.5f : -0.5f;
    }
    const AudioClip clip("half", 1000, 2, samples);
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    EXPECT_FLOAT_EQ(clip.Peak(0.0f, 0.5f), 0.0f);
    // Held in 16 bits: within half a step of the float.
    EXPECT_NEAR(clip.Peak(), 0.5f, 1e-4f);
    EXPECT_NEAR(clip.Rms(0.5f, 1.0f), 0.5f, 1e-4f);
    // Half the samples are zero, so the mean square is 0.25 / 2 and its root 0.5 / sqrt(2), about
    // 0.354.
    EXPECT_NEAR(clip.Rms(), 0.5f / std::sqrt(2.0f), 1e-4f);
}

TEST(AudioClip, LoudOrBrokenSamplesClipInsteadOfWrapping)
{
    const AudioClip clip("odd", 1000, 1, {1.7f, -3.0f, std::nanf(""), 0.25f});
    ASSERT_EQ(clip.Samples().size(), 4u);
    EXPECT_EQ(clip.Samples()[0], 32767);
    // The scale is the same both ways, so the lowest value is -32767 and not -32768.
    EXPECT_EQ(clip.Samples()[1], -32767);
    EXPECT_EQ(clip.Samples()[2], 0);
    EXPECT_NEAR(AudioClip::ToFloat(clip.Samples()[3]), 0.25f, 1e-4f);
}

// Music and ambience stream: the voice plays from the call on, for as long as it loops, and
// stopping another long voice leaves it silent.
TEST(AudioSystem, ALongClipStreamsFromTheStart)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio;
    // A silent system would pass the checks below without streaming anything.
    ASSERT_FALSE(audio.IsSilent());
    const AudioClip music = Beep(8.0f, 22050);
    const AudioClip other = Beep(9.0f, 22050);
    AudioChannel& channel = audio.CreateChannel("music");
    AudioChannel& stopped = audio.CreateChannel("stopped");
    channel.SetClip(&music);
    channel.SetLoop(true);
    channel.Play();
    stopped.SetClip(&other);
    stopped.Play();
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_TRUE(stopped.IsPlaying());
    // The clip lasts 9 s, far longer than the test, so only this call can end it.
    stopped.Stop();
    EXPECT_FALSE(stopped.IsPlaying());
    for (int i = 0; i < 50; ++i) {
        audio.Update(0.01f);
        // Gives the mixer's own thread real time to run between updates.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_FALSE(stopped.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

// The game drops its clips before its audio system goes, while a long one still streams (a
// start quit at once): the mixer must not read the dropped clip.
TEST(AudioSystem, AClipDroppedWhileItStreamsIsNotReadAfterwards)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Repeated because a bad read depends on how the threads happen to be timed. Nothing is
    // checked after Play: the test passes when the process survives.
    for (int round = 0; round < 5; ++round) {
        auto audio = std::make_unique<AudioSystem>();
        ASSERT_FALSE(audio->IsSilent());
        // Big enough to live in pages of its own, which go back to the system when it is freed.
        auto music = std::make_unique<AudioClip>(Beep(60.0f, 44100));
        AudioChannel& channel = audio->CreateChannel("music");
        channel.SetClip(music.get());
        channel.Play();
        // The channel still holds the clip's address here and is not told that the clip is gone.
        music.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the mixer reads on meanwhile
        audio.reset();
    }
}

}  // namespace
}  // namespace tuko::engine
