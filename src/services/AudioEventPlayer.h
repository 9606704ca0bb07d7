#pragma once

#include <string_view>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace tuko {

namespace engine {
class AudioChannel;
class AudioSystem;
}  // namespace engine

class AudioEventPlayerSettings;

// Every sound of the game: one music channel, one ambient channel that follows the effect
// volume, and a ring of effect channels used in turn (with n channels at most n effects sound
// together, the oldest is cut). Owns the two volume preferences.
class AudioEventPlayer : public SceneSingleton<AudioEventPlayer> {
public:
    static constexpr int DefaultEffectChannelCount = 8;

    // Set before the first frame; UseChannels fills the channels from an audio system.
    engine::AudioChannel* musicChannel = nullptr;
    engine::AudioChannel* ambientChannel = nullptr;
    std::vector<engine::AudioChannel*> effectChannels;
    const AudioEventPlayerSettings* settings = nullptr;

    void UseChannels(engine::AudioSystem& audio, int effectChannelCount = DefaultEffectChannelCount);

    // Unknown ids play nothing and leave the ring where it is.
    void PlayEffect(std::string_view audioEventId);
    // Through the registered player, if there is one.
    static void Play(std::string_view audioEventId);

    void SetMusicVolume(float volume);
    void SetEffectVolume(float volume);
    float MusicVolume() const;
    float EffectVolume() const;

    // The effect channel used last, -1 before the first effect.
    int LastEffectChannel() const { return _nextEffectSourceIndex; }

protected:
    void OnStart() override;

private:
    int _nextEffectSourceIndex = -1;
};

}  // namespace tuko
