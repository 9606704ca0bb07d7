#include "content/sounds/AmbientLoop.h"

#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "content/sounds/Synth.h"

namespace tuko::content {
namespace {

constexpr int Rate = 22050;  // a filtered sea and birds below 6 kHz: nothing up there needs more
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

// One ear of the sea: noise through a low-pass that opens as each wave breaks, one frame at a
// time from the start. The ears differ only in their noise.
class SeaEar {
public:
    explicit SeaEar(int channel) : _noise{channel == 0 ? 0x5eau : 0xb12d5u} {}

    float Next()
    {
        if ((_frame & 63u) == 0) {
            _swell = Swell(static_cast<float>(_frame) / Rate);
            _foam = std::max(0.0f, _swell - 0.45f) * 1.6f;
            _body.Set(280.0f + 520.0f * _swell, Rate);
            _wash.Set(1800.0f + 1800.0f * _swell, Rate);
            _washLow.Set(500.0f, Rate);
        }
        ++_frame;
        const float n = _noise.Bipolar();
        const float deep = _body.Process(n) * (0.35f + 0.65f * _swell);
        const float bright = _wash.Process(n);
        const float hiss = (bright - _washLow.Process(bright)) * _foam * _foam;  // band of foam
        return deep * 1.6f + hiss * 0.5f;
    }

private:
    synth::Rng _noise;
    synth::LowPass _body;
    synth::LowPass _wash;
    synth::LowPass _washLow;
    float _swell = 0.0f;
    float _foam = 0.0f;  // both follow the swell, a block at a time
    std::size_t _frame = 0;
};

// Both ears, with the seconds rendered past the loop's end blended into its start. The ears
// render from the start, so the windows must begin at the seam's end and come round to the
// start last: the first seconds wait until the overrun is made.
class Sea {
public:
    explicit Sea(std::size_t seamFrames) : _seamFrames(seamFrames) {}

    void Fill(synth::LoopWindow window)
    {
        if (_heads[0].empty()) {
            for (std::size_t c = 0; c < 2; ++c) {
                _heads[c].resize(_seamFrames);
                for (float& s : _heads[c]) {
                    s = _ears[c].Next();
                }
            }
        }
        for (std::size_t i = 0; i < window.Frames(); ++i) {
            const std::size_t frame = window.first + i;
            for (std::size_t c = 0; c < 2; ++c) {
                float s = _ears[c].Next();
                if (frame < _seamFrames) {
                    // Equal-power blend of the rendered overrun into the first seconds.
                    const float head = std::sin(0.5f * std::numbers::pi_v<float> * static_cast<float>(frame) / _seamFrames);
                    const float tail = std::cos(0.5f * std::numbers::pi_v<float> * static_cast<float>(frame) / _seamFrames);
                    s = _heads[c][frame] * head + s * tail;
                }
                window.samples[i * 2 + c] = s;
            }
        }
    }

private:
    std::size_t _seamFrames;
    std::array<SeaEar, 2> _ears{SeaEar(0), SeaEar(1)};
    std::array<std::vector<float>, 2> _heads;
};

struct Bird {
    std::vector<float> voice;
    float start;
    float pan;
};

// Short phrases of chirps, far off and to either side.
std::vector<Bird> Birds(std::size_t frames)
{
    std::vector<Bird> birds;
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
            const synth::Glide chirp{.start = at, .duration = duration, .fromHz = from, .toHz = to,
                                     .amplitude = rng.Range(0.025f, 0.05f), .attack = 0.008f, .decay = duration * 0.6f,
                                     .vibratoHz = 28.0f, .vibratoDepth = 0.02f, .pan = pan};
            birds.push_back({synth::RenderGlide(chirp, Rate, frames), at, pan});
            at += duration + rng.Range(0.04f, 0.12f);
        }
    }
    return birds;
}

}  // namespace

engine::AudioClip MakeAmbientLoop()
{
    const std::size_t frames = static_cast<std::size_t>(Length * Rate);
    const std::size_t seamFrames = static_cast<std::size_t>(Seam * Rate);
    const std::vector<Bird> birds = Birds(frames);
    // The sea is scaled on its own; the birds sing over it at their own level.
    const auto sea = [&] {
        return [state = std::make_shared<Sea>(seamFrames)](synth::LoopWindow window) { state->Fill(window); };
    };
    const auto sing = [&birds](synth::LoopWindow window) {
        for (const Bird& bird : birds) {
            synth::MixInto(window, bird.voice, bird.start, 1.0f, bird.pan);
        }
    };
    return engine::AudioClip::FromPcm16("Ambient", Rate, 2, synth::RenderLoop(frames, 2, Rate, 0.35f, sea, sing, seamFrames));
}

}  // namespace tuko::content
