/*
 * Forwards one channel's clip, volume and loop flag to a single backend voice, which is created
 * with the channel and reused for each Play.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"

namespace tuko::engine {

AudioChannel::AudioChannel(IAudioBackend& backend, std::string name)
    : _backend(backend), _name(std::move(name)), _voice(backend.CreateVoice())
{
}

void AudioChannel::SetVolume(float volume)
{
    // NaN is tested first because std::clamp would let it through.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    _backend.SetVolume(_voice, _volume);
}

void AudioChannel::Play()
{
    if (!_clip || _clip->Empty()) {
        _backend.Stop(_voice);
        return;
    }
    _backend.Play(_voice, *_clip, _loop, _volume);
}

void AudioChannel::Stop() { _backend.Stop(_voice); }

bool AudioChannel::IsPlaying() const { return _backend.IsPlaying(_voice); }

}  // namespace tuko::engine
