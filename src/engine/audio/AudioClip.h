#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tuko::engine {

// A sound held in memory: interleaved 16-bit samples (mono or stereo) at a sample rate. Clips
// are content made in code, synthesized in float and kept at half the size; the backend
// converts short ones to the device format the first time they play and streams long ones.
// The samples never change once made, so copies of a clip share them.
class AudioClip {
public:
    AudioClip() = default;
    // Float samples in -1..1, clamped; the float buffer is let go once converted.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Samples already made at 16 bits (long loops are synthesized a piece at a time into them).
    static AudioClip FromPcm16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::span<const std::int16_t> Samples() const { return _samples ? std::span<const std::int16_t>(*_samples) : std::span<const std::int16_t>(); }
    // The same samples, kept alive for as long as the caller holds them (a voice streaming
    // the clip may outlive the clip).
    std::shared_ptr<const std::vector<std::int16_t>> SharedSamples() const { return _samples; }
    // One sample as a float in -1..1.
    static float ToFloat(std::int16_t sample) { return static_cast<float>(sample) / 32767.0f; }
    // The other way: out-of-range samples clip instead of wrapping; NaN becomes silence.
    static std::int16_t FromFloat(float sample);
    std::size_t FrameCount() const { return _channels > 0 ? Samples().size() / static_cast<std::size_t>(_channels) : 0; }
    float Length() const { return _sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate) : 0.0f; }
    bool Empty() const { return Samples().empty(); }
    // Unique per clip for the whole run; the mixer keys its converted copies by it.
    std::uint64_t Id() const { return _id; }

    // Levels over [beginSeconds, endSeconds) of the clip, all channels together.
    float Peak(float beginSeconds = 0.0f, float endSeconds = 1e9f) const;
    float Rms(float beginSeconds = 0.0f, float endSeconds = 1e9f) const;

private:
    std::span<const std::int16_t> Range(float beginSeconds, float endSeconds) const;

    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::shared_ptr<const std::vector<std::int16_t>> _samples;  // null when empty
    std::uint64_t _id = 0;
};

}  // namespace tuko::engine
