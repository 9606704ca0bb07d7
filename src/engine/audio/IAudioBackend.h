#pragma once

namespace tuko::engine {

class AudioClip;

// What a channel needs from the device: numbered voices that play one clip each.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual bool IsSilent() const = 0;
    // A new voice; voices live as long as the backend.
    virtual int CreateVoice() = 0;
    // Starts the clip from its beginning, cutting whatever the voice played.
    virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Real time passing; only a backend without a device needs it to end its clips.
    virtual void Advance(float /*seconds*/) {}
};

}  // namespace tuko::engine
