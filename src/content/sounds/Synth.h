#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

// Small building blocks for the game's sounds. Everything renders into float buffers
// (interleaved when stereo) and is deterministic: the same sounds on every start.
namespace tuko::content::synth {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// xorshift32: fixed seeds give the same noise and the same birdsong every time.
struct Rng {
    std::uint32_t state = 0x9e3779b9u;
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
};

// Where a voice goes: a buffer of frames with one or two channels, wrapping around for loops
// (a tail that runs past the end sounds again at the start, so the seam cannot be heard).
struct Target {
    std::span<float> samples;
    int channels = 1;
    int sampleRate = 44100;
    bool wrap = false;
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// A struck bar: a decaying sine whose powers give the overtones; each overtone n decays n
// times faster, as on a real bar, so notes start bright and fade round.
struct Strike {
    double start = 0.0;      // seconds
    float hz = 440.0f;
    float amplitude = 0.5f;
    float decay = 0.3f;      // seconds to fall to 1/e
    float attack = 0.002f;   // softens the mallet
    float second = 0.0f;     // overtone levels relative to the fundamental
    float third = 0.0f;
    float fourth = 0.0f;
    float pan = 0.0f;        // -1 left .. 1 right
};
void AddStrike(Target target, const Strike& strike);

// A sustained soft tone (fundamental with quiet second and third harmonics) with a linear
// attack and release and a slow tremolo.
struct Tone {
    double start = 0.0;
    float duration = 1.0f;   // until the release begins
    float hz = 220.0f;
    float amplitude = 0.1f;
    float attack = 0.5f;
    float release = 1.0f;
    float second = 0.25f;
    float third = 0.08f;
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f;
    float pan = 0.0f;
};
void AddTone(Target target, const Tone& tone);

// A sine whose pitch glides exponentially from one frequency to another, under an envelope
// of attack then exponential decay. Pops, bubbles and birds.
struct Glide {
    double start = 0.0;
    float duration = 0.1f;
    float fromHz = 300.0f;
    float toHz = 900.0f;
    float amplitude = 0.3f;
    float attack = 0.003f;
    float decay = 0.04f;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float pan = 0.0f;
};
void AddGlide(Target target, const Glide& glide);
// The glide's samples (amplitude applied; start and pan unused), at most maxFrames of them.
std::vector<float> RenderGlide(const Glide& glide, int sampleRate, std::size_t maxFrames);

// Two-pole band-pass (constant peak gain), coefficients set per block for sweeps.
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(float hz, float q, int sampleRate);
    float Process(float x)
    {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct LowPass {
    float a = 1.0f;
    float y = 0.0f;
    void Set(float hz, int sampleRate) { a = 1.0f - std::exp(-Tau * hz / static_cast<float>(sampleRate)); }
    float Process(float x) { return y += a * (x - y); }
};

// A voice rendered once (mono, amplitude 1) and mixed in many times: the music repeats its
// notes, so each distinct note is computed only once.
std::vector<float> RenderStrike(Strike strike, int sampleRate);  // start, amplitude and pan unused
std::vector<float> RenderTone(Tone tone, int sampleRate);
void Mix(Target target, std::span<const float> voice, double startSeconds, float gain, float pan);

// A stretch of a looping buffer that is made a window at a time: frames
// [first, first + Frames()) of a loop loopFrames long.
struct LoopWindow {
    std::span<float> samples;
    int channels = 2;
    int sampleRate = 44100;
    std::size_t first = 0;
    std::size_t loopFrames = 0;
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};
// Mix's sum for the window's frames alone: voices mixed in the same order give the same
// samples as mixing them into the whole loop.
void MixInto(LoopWindow window, std::span<const float> voice, double startSeconds, float gain, float pan);

// Fills successive windows of a loop, from its start.
using WindowFill = std::function<void(LoopWindow)>;
// Makes a loop straight into 16-bit samples, a window at a time, so its float samples are never
// held whole: a first run finds the loudest sample, a second scales each window so that one
// reaches peak (as Normalize), lets finish add what goes on top and keeps it. source makes a
// fresh filler for each run. The windows run from firstFrame to the end, then from the start up
// to it (a loop whose start blends in what is rendered past its end begins further in).
std::vector<std::int16_t> RenderLoop(std::size_t frames, int channels, int sampleRate, float peak,
                                     const std::function<WindowFill()>& source, const WindowFill& finish = {},
                                     std::size_t firstFrame = 0);

// Scales the buffer so its peak is exactly peak (silence stays silence).
void Normalize(std::span<float> samples, float peak);
// Fades the last seconds to zero, so a clip never ends on a click.
void FadeOut(Target target, float seconds);

}  // namespace tuko::content::synth
