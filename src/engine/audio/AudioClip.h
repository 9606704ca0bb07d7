#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tuko::engine {

// A sound held in memory: interleaved float samples in -1..1 (mono or stereo) at a sample
// rate. Clips are content made in code; the backend converts them to the device format the
// first time they play.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::span<const float> Samples() const { return _samples; }
    std::size_t FrameCount() const { return _channels > 0 ? _samples.size() / static_cast<std::size_t>(_channels) : 0; }
    float Length() const { return _sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate) : 0.0f; }
    bool Empty() const { return _samples.empty(); }
    // Unique per clip for the whole run; the mixer keys its converted copies by it.
    std::uint64_t Id() const { return _id; }

    // Levels over [beginSeconds, endSeconds) of the clip, all channels together.
    float Peak(float beginSeconds = 0.0f, float endSeconds = 1e9f) const;
    float Rms(float beginSeconds = 0.0f, float endSeconds = 1e9f) const;

private:
    std::span<const float> Range(float beginSeconds, float endSeconds) const;

    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<float> _samples;
    std::uint64_t _id = 0;
};

}  // namespace tuko::engine
