#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/ClipStream.h"
#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace tuko::engine {

// SDL2_mixer output: one mixer channel per voice. Short clips are converted whole; long ones
// stream through the channel from their own samples. Only SDL's audio subsystem is initialised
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
    // Ends the voices whose streams have played out.
    void Advance(float seconds) override;

private:
    MixerAudioBackend(int frequency, std::uint16_t format, int channels);
    // A short clip in the device's format; null when it cannot be converted.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Start(int voice, Mix_Chunk* chunk, bool loop, float volume);

    struct Converted {
        std::vector<std::uint8_t> bytes;  // exactly the converted length
        Mix_Chunk* chunk = nullptr;
    };

    DeviceFormat _device;
    int _voiceCount = 0;
    std::unordered_map<std::uint64_t, Converted> _chunks;
    std::vector<std::uint8_t> _carrierBytes;  // silence the streams are written over
    Mix_Chunk* _carrier = nullptr;
    std::unordered_map<int, std::unique_ptr<ClipStream>> _streams;  // by voice
};

}  // namespace tuko::engine
