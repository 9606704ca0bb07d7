/*
 * Turns float or 16-bit input into one immutable, shared sample buffer and measures levels over
 * time ranges of it. Both ways of making a clip pass through the float constructor, which fixes
 * the channel count and draws the id; the level methods share one conversion from seconds to
 * samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tuko::engine {
namespace {

// Ids start at 1, so a drawn id never equals the 0 of a default-constructed clip; the atomic
// counter keeps them distinct across threads.
std::uint64_t NextClipId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(std::clamp(channels, 1, 2)), _id(NextClipId())
{
    // Whole frames only.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(_channels));
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), FromFloat);
    _samples = std::make_shared<const std::vector<std::int16_t>>(std::move(pcm));
}

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
{
    AudioClip clip(std::move(name), sampleRate, channels, std::vector<float>{});
    // The clamped channel count is at least 1, so the remainder is defined; 7 stereo samples
    // become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(clip._channels));
    samples.shrink_to_fit();
    clip._samples = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    return clip;
}

std::int16_t AudioClip::FromFloat(float sample)
{
    // NaN is tested first because clamp would let it through to lround.
    const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

std::span<const std::int16_t> AudioClip::Range(float beginSeconds, float endSeconds) const
{
    const auto frame = [this](float seconds) {
        // Doubles hold the default end of 1e9 seconds, and the cap at FrameCount comes before the
        // integer cast.
        const double f = std::floor(std::max(0.0, static_cast<double>(seconds)) * _sampleRate);
        return static_cast<std::size_t>(std::min(f, static_cast<double>(FrameCount())));
    };
    const std::size_t begin = frame(beginSeconds) * static_cast<std::size_t>(_channels);
    // A reversed range becomes empty instead of underflowing the subtraction below.
    const std::size_t end = std::max(begin, frame(endSeconds) * static_cast<std::size_t>(_channels));
    return Samples().subspan(begin, end - begin);
}

float AudioClip::Peak(float beginSeconds, float endSeconds) const
{
    float peak = 0.0f;
    for (const std::int16_t s : Range(beginSeconds, endSeconds)) {
        peak = std::max(peak, std::abs(ToFloat(s)));
    }
    return peak;
}

float AudioClip::Rms(float beginSeconds, float endSeconds) const
{
    const std::span<const std::int16_t> range = Range(beginSeconds, endSeconds);
    // Avoids dividing zero by zero.
    if (range.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const std::int16_t s : range) {
        const double f = ToFloat(s);
        sum += f * f;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(range.size())));
}

}  // namespace tuko::engine
