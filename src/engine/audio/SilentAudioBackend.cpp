/*
 * Stands in for a device by counting seconds: Play records the clip's length and rewinds, Advance
 * moves the playing voices on, and a one-shot ends only through Advance or Stop.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace tuko::engine {

int SilentAudioBackend::CreateVoice()
{
    _voices.emplace_back();
    return static_cast<int>(_voices.size()) - 1;
}

void SilentAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float /*volume*/)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    v.length = clip.Length();
    v.position = 0.0f;
    v.loop = loop;
    // A clip of zero length never starts, which also keeps the division in Advance away from zero.
    v.playing = v.length > 0.0f;
}

void SilentAudioBackend::Stop(int voice) { _voices.at(static_cast<std::size_t>(voice)).playing = false; }

void SilentAudioBackend::SetVolume(int /*voice*/, float /*volume*/) {}

bool SilentAudioBackend::IsPlaying(int voice) const { return _voices.at(static_cast<std::size_t>(voice)).playing; }

void SilentAudioBackend::Advance(float seconds)
{
    for (Voice& v : _voices) {
        if (!v.playing) {
            continue;
        }
        v.position += seconds;
        if (v.position >= v.length) {
            if (v.loop) {
                // Drops whole laps and keeps the rest: position 7.5 in a 3 second loop is 2 laps,
                // leaving 1.5.
                v.position -= v.length * static_cast<float>(static_cast<int>(v.position / v.length));
            } else {
                v.playing = false;
            }
        }
    }
}

}  // namespace tuko::engine
