#include "content/sounds/AmbientLoop.h"

#include <array>
#include <cstdint>
#include <future>
#include <vector>

#include "content/sounds/Synth.h"
#include "engine/core/ThreadPool.h"

namespace tuko::content {
namespace {

constexpr int Rate = 32000;
constexpr float Length = 40.0f;
constexpr float Seam = 2.0f;  // rendered past the end and blended into the start

// A swell made of waves whose periods divide the loop, so it lines up across the seam.
float Swell(float t)
{
    const float a = std::sin(synth::Tau * t / (Length / 5.0f));
    const float b = std::sin(synth::Tau * t / (Length / 3.0f) + 1.3f);
    const float c = std::sin(synth::Tau * t / (Length / 8.0f) + 0.4f);
    const float s = 0.55f + 0.25f * a + 0.12f * b + 0.08f * c;
    return s * s;
}

// One ear of the sea: noise through a low-pass that opens as each wave breaks. The ears
// differ only in their noise, so each renders on its own.
std::vector<float> SeaChannel(int channel, std::size_t frames)
{
    const std::uint32_t seeds[2] = {0x5eau, 0xb12d5u};
    synth::Rng noise{seeds[channel]};
    synth::LowPass body;
    synth::LowPass wash;
    synth::LowPass washLow;
    float swell = 0.0f;
    float foam = 0.0f;  // both follow the swell, a block at a time
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        if ((i & 63u) == 0) {
            swell = Swell(static_cast<float>(i) / Rate);
            foam = std::max(0.0f, swell - 0.45f) * 1.6f;
            body.Set(280.0f + 520.0f * swell, Rate);
            wash.Set(1800.0f + 1800.0f * swell, Rate);
            washLow.Set(500.0f, Rate);
        }
        const float n = noise.Bipolar();
        const float deep = body.Process(n) * (0.35f + 0.65f * swell);
        const float bright = wash.Process(n);
        const float hiss = (bright - washLow.Process(bright)) * foam * foam;  // band of foam
        out[i] = deep * 1.6f + hiss * 0.5f;
    }
    return out;
}

}  // namespace

engine::AudioClip MakeAmbientLoop()
{
    const std::size_t frames = static_cast<std::size_t>(Length * Rate);
    const std::size_t seamFrames = static_cast<std::size_t>(Seam * Rate);
    // The loop is the longest sound to make at start: the ears render side by side.
    const std::launch policy = engine::ThreadPool::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
    std::future<std::vector<float>> rightEar = std::async(policy, SeaChannel, 1, frames + seamFrames);
    std::array<std::vector<float>, 2> sea{SeaChannel(0, frames + seamFrames), {}};
    sea[1] = rightEar.get();

    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Equal-power blend of the rendered overrun into the first seconds.
        const float head = i < seamFrames ? std::sin(0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / seamFrames) : 1.0f;
        const float tail = i < seamFrames ? std::cos(0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / seamFrames) : 0.0f;
        for (std::size_t c = 0; c < 2; ++c) {
            const float overrun = i < seamFrames ? sea[c][frames + i] : 0.0f;
            samples[i * 2 + c] = sea[c][i] * head + overrun * tail;
        }
    }
    // Freed before the 16-bit copy is made: the start's peak memory is mostly these loops.
    sea = {};
    synth::Normalize(samples, 0.35f);

    // Birds: short phrases of chirps, far off and to either side.
    const synth::Target out{samples, 2, Rate, true};
    synth::Rng rng{0xb17du};
    for (float t = 1.5f; t < Length; t += rng.Range(3.5f, 7.5f)) {
        const float pan = rng.Bipolar() * 0.8f;
        const float base = rng.Range(2400.0f, 3600.0f);
        const int chirps = 2 + static_cast<int>(rng.Next() % 4);
        float at = t;
        for (int k = 0; k < chirps; ++k) {
            const float from = base * rng.Range(0.85f, 1.05f);
            const float to = from * rng.Range(1.2f, 1.6f);
            const float duration = rng.Range(0.05f, 0.11f);
            synth::AddGlide(out, {.start = at, .duration = duration, .fromHz = from, .toHz = to,
                                  .amplitude = rng.Range(0.025f, 0.05f), .attack = 0.008f, .decay = duration * 0.6f,
                                  .vibratoHz = 28.0f, .vibratoDepth = 0.02f, .pan = pan});
            at += duration + rng.Range(0.04f, 0.12f);
        }
    }
    return engine::AudioClip("Ambient", Rate, 2, std::move(samples));
}

}  // namespace tuko::content
