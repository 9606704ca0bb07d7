#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace tuko::engine {

// SDL2_mixer output: one mixer channel per voice. Only SDL's audio subsystem is initialised
// here, so it lives beside the window's video subsystem.
class MixerAudioBackend final : public AudioBackend {
public:
    // Nullptr when no device opens; failure says why.
    static std::unique_ptr<MixerAudioBackend> Open(int sampleRate, std::string& failure);
    ~MixerAudioBackend() override;

    bool IsSilent() const override { return false; }
    int CreateVoice() override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

private:
    MixerAudioBackend(int frequency, std::uint16_t format, int channels);
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    struct Converted {
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    int _frequency;
    std::uint16_t _format;
    int _channels;
    int _voiceCount = 0;
    std::unordered_map<std::uint64_t, Converted> _chunks;
};

}  // namespace tuko::engine
