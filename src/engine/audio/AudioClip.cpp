#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tuko::engine {
namespace {

std::uint64_t NextClipId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(std::clamp(channels, 1, 2)), _samples(std::move(samples)),
      _id(NextClipId())
{
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
}

std::span<const float> AudioClip::Range(float beginSeconds, float endSeconds) const
{
    const auto frame = [this](float seconds) {
        const double f = std::floor(std::max(0.0, static_cast<double>(seconds)) * _sampleRate);
        return static_cast<std::size_t>(std::min(f, static_cast<double>(FrameCount())));
    };
    const std::size_t begin = frame(beginSeconds) * static_cast<std::size_t>(_channels);
    const std::size_t end = std::max(begin, frame(endSeconds) * static_cast<std::size_t>(_channels));
    return std::span<const float>(_samples).subspan(begin, end - begin);
}

float AudioClip::Peak(float beginSeconds, float endSeconds) const
{
    float peak = 0.0f;
    for (const float s : Range(beginSeconds, endSeconds)) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms(float beginSeconds, float endSeconds) const
{
    const std::span<const float> range = Range(beginSeconds, endSeconds);
    if (range.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const float s : range) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(range.size())));
}

}  // namespace tuko::engine
