#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace tuko::engine {

// SDL2_mixer output: one mixer channel per voice. Only SDL's audio subsystem is initialised
// here, so it lives beside the window's video subsystem.
class MixerAudioBackend final : public IAudioBackend {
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
    // Starts the voices whose clips have finished converting.
    void Advance(float seconds) override;

private:
    MixerAudioBackend(int frequency, std::uint16_t format, int channels);
    // The clip in the device's format; null while it converts in the background or when it
    // cannot be converted.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Start(int voice, Mix_Chunk* chunk, bool loop, float volume);

    struct Converted {
        std::vector<std::uint8_t> bytes;  // exactly the converted length
        Mix_Chunk* chunk = nullptr;
    };
    // A play asked for before its clip was ready.
    struct Waiting {
        std::uint64_t clip = 0;
        bool loop = false;
        float volume = 1.0f;
    };

    int _frequency;
    std::uint16_t _format;
    int _channels;
    int _voiceCount = 0;
    std::unordered_map<std::uint64_t, Converted> _chunks;
    std::unordered_map<std::uint64_t, std::future<std::vector<std::uint8_t>>> _converting;
    std::unordered_map<int, Waiting> _waiting;  // by voice
};

}  // namespace tuko::engine
