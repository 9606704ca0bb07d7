#pragma once

#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace tuko::engine {

// Plays nothing but keeps time, so channels report playing for exactly as long as their
// clips would sound. Used headless and whenever no audio device opens.
class SilentAudioBackend final : public IAudioBackend {
public:
    bool IsSilent() const override { return true; }
    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Advance(float seconds) override;

private:
    struct Voice {
        float length = 0.0f;
        float position = 0.0f;
        bool loop = false;
        bool playing = false;
    };
    std::vector<Voice> _voices;
};

}  // namespace tuko::engine
