/*
 * Plays the game's sounds on channels borrowed from the audio system and keeps two volumes in
 * GameConfig. OnStart fetches channels if none were set, applies the stored volumes and starts the
 * audible loops. After that, effects go round the ring of channels, while the volume setters start
 * or stop the loops and store the new value.
 */
#include "services/AudioEventPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "services/AudioEventPlayerSettings.h"

namespace tuko {
namespace {

// NaN becomes silence; std::clamp would let it through, and it would then fail both volume tests
// in ApplyLoopVolume.
float Clamp01(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Starts a looping channel when it becomes audible, stops it when it falls silent.
void ApplyLoopVolume(engine::AudioChannel* channel, float volume)
{
    if (!channel) {
        return;
    }
    // Read before the new volume is set, because Play depends on the crossing: 0 to 0.4 starts the
    // loop, 0.4 to 0.7 only changes its loudness.
    const float previous = channel->Volume();
    channel->SetVolume(volume);
    if (volume > 0.0f && previous <= 0.0f) {
        channel->Play();
    } else if (volume <= 0.0f) {
        channel->Stop();
    }
}

}  // namespace

void AudioEventPlayer::UseChannels(engine::AudioSystem& audio, int effectChannelCount)
{
    musicChannel = &audio.MusicChannel();
    ambientChannel = &audio.CreateChannel("Ambient");
    effectChannels.clear();
    // A count of zero or less still creates one effect channel.
    for (int i = 0; i < std::max(effectChannelCount, 1); ++i) {
        effectChannels.push_back(&audio.CreateChannel("Effect " + std::to_string(i)));
    }
}

void AudioEventPlayer::OnStart()
{
    // The music channel alone decides this, so channels set by hand are kept and the ambient one
    // may still be null below.
    if (!musicChannel) {
        UseChannels(GetScene().Service<engine::AudioSystem>());
    }
    const float music = Clamp01(GameConfig::GetFloat(GameDataIds::MusicVolume, 1.0f));
    const float effects = Clamp01(GameConfig::GetFloat(GameDataIds::EffectVolume, 1.0f));

    musicChannel->SetVolume(music);
    musicChannel->SetLoop(true);
    musicChannel->SetClip(settings ? &settings->musicClip : nullptr);
    if (ambientChannel) {
        ambientChannel->SetVolume(effects);
        ambientChannel->SetLoop(true);
        ambientChannel->SetClip(settings ? &settings->ambientClip : nullptr);
    }
    for (engine::AudioChannel* channel : effectChannels) {
        channel->SetVolume(effects);
    }
    // A loop that is silent now is started later by ApplyLoopVolume, when its volume first rises
    // above zero.
    if (music > 0.0f) {
        musicChannel->Play();
    }
    if (ambientChannel && effects > 0.0f) {
        ambientChannel->Play();
    }
}

void AudioEventPlayer::PlayEffect(std::string_view audioEventId)
{
    const engine::AudioClip* clip = settings ? settings->FindClip(audioEventId) : nullptr;
    if (!clip || effectChannels.empty()) {
        return;
    }
    // Advanced before use: from -1 the first effect takes channel 0, and with eight channels 7 is
    // followed by 0. The turn is used up even when the channel is silent.
    _nextEffectSourceIndex = (_nextEffectSourceIndex + 1) % static_cast<int>(effectChannels.size());
    engine::AudioChannel& channel = *effectChannels[static_cast<std::size_t>(_nextEffectSourceIndex)];
    if (channel.Volume() > 0.0f) {
        channel.SetClip(clip);
        channel.Play();
    }
}

void AudioEventPlayer::Play(std::string_view audioEventId)
{
    if (AudioEventPlayer* player = Instance()) {
        player->PlayEffect(audioEventId);
    }
}

void AudioEventPlayer::SetMusicVolume(float volume)
{
    volume = Clamp01(volume);
    ApplyLoopVolume(musicChannel, volume);
    // Stores the clamped value, even when there is no music channel to apply it to.
    GameConfig::SetFloat(GameDataIds::MusicVolume, volume);
}

void AudioEventPlayer::SetEffectVolume(float volume)
{
    volume = Clamp01(volume);
    ApplyLoopVolume(ambientChannel, volume);
    for (engine::AudioChannel* channel : effectChannels) {
        channel->SetVolume(volume);
    }
    GameConfig::SetFloat(GameDataIds::EffectVolume, volume);
}

float AudioEventPlayer::MusicVolume() const { return musicChannel ? musicChannel->Volume() : 0.0f; }

float AudioEventPlayer::EffectVolume() const
{
    // SetEffectVolume gives the effect channels and the ambient one the same volume, so the first
    // channel can answer for the rest.
    return effectChannels.empty() ? (ambientChannel ? ambientChannel->Volume() : 0.0f) : effectChannels.front()->Volume();
}

}  // namespace tuko
