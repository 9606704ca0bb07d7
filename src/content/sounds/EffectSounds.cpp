/*
 * Builds short mono clips from decaying strikes, gliding sines and filtered noise. A maker lays
 * its voices over a silent Buffer, through the synth Add functions or sample by sample, then hands
 * the buffer to Finish, which fades it, scales it and moves it into a clip. Since Finish sets the
 * final peak, the amplitudes given to voices matter only relative to each other within one clip.
 * Noise comes from fixed seeds, so it repeats exactly.
 */
#include "content/sounds/EffectSounds.h"

#include <vector>

#include "content/sounds/Synth.h"

namespace tuko::content {
namespace {

constexpr int Rate = 44100;

struct Buffer {
    std::vector<float> samples;
    // The view points into samples, so it must not outlive the buffer or a resize of the vector.
    // With wrap off, a voice that runs past the end is cut there.
    synth::Target Target() { return synth::Target{samples, 1, Rate, false}; }
};

Buffer Silence(float seconds) { return Buffer{std::vector<float>(static_cast<std::size_t>(seconds * Rate), 0.0f)}; }

engine::AudioClip Finish(const char* name, Buffer buffer, float peak)
{
    // The fade comes first because it may lower the loudest sample; scaling afterwards still lands
    // on peak. It covers the last 441 frames and smooths the cut in voices longer than their
    // buffer.
    synth::FadeOut(buffer.Target(), 0.01f);
    synth::Normalize(buffer.samples, peak);
    return engine::AudioClip(name, Rate, 1, std::move(buffer.samples));
}

engine::AudioClip Marimba(const char* name, float midiNote, float peak)
{
    // The first strike would last 5.2 * 0.16 = 0.83 s, so the buffer cuts it at 0.6 s, where it is
    // down to about 2% of its level (e^-3.75).
    Buffer b = Silence(0.6f);
    const float hz = synth::MidiToHz(midiNote);
    synth::AddStrike(b.Target(), {.start = 0.0, .hz = hz, .amplitude = 0.6f, .decay = 0.16f, .attack = 0.0015f,
                                  .second = 0.0f, .third = 0.0f, .fourth = 0.35f});
    // The bar's resonator: a quieter octave below that rings a little longer.
    synth::AddStrike(b.Target(), {.start = 0.0, .hz = hz * 0.5f, .amplitude = 0.2f, .decay = 0.2f, .attack = 0.004f});
    return Finish(name, std::move(b), peak);
}

engine::AudioClip Click(const char* name, float hz)
{
    Buffer b = Silence(0.07f);
    synth::AddStrike(b.Target(), {.start = 0.0, .hz = hz, .amplitude = 0.5f, .decay = 0.006f, .attack = 0.0003f, .second = 0.3f});
    synth::AddStrike(b.Target(), {.start = 0.0, .hz = hz * 0.5f, .amplitude = 0.3f, .decay = 0.012f, .attack = 0.0005f});
    return Finish(name, std::move(b), 0.45f);
}

engine::AudioClip Pop(const char* name, float fromHz, float toHz)
{
    // The glide stops 20 ms before the end, so the 10 ms fade in Finish falls on silence and
    // leaves the pop's shape alone.
    Buffer b = Silence(0.14f);
    synth::AddGlide(b.Target(), {.start = 0.0, .duration = 0.12f, .fromHz = fromHz, .toHz = toHz, .amplitude = 0.5f,
                                 .attack = 0.004f, .decay = 0.03f});
    return Finish(name, std::move(b), 0.45f);
}

}  // namespace

engine::AudioClip MakeTileSelectSound() { return Marimba("TileSelect", 79.0f, 0.55f); }    // G5
engine::AudioClip MakeTileDeselectSound() { return Marimba("TileDeselect", 72.0f, 0.5f); }  // C5

engine::AudioClip MakeTileUnableSound()
{
    Buffer b = Silence(0.25f);
    // A low wooden thud: a short falling pitch with a muffled tap on top.
    synth::AddGlide(b.Target(), {.start = 0.0, .duration = 0.22f, .fromHz = 190.0f, .toHz = 95.0f, .amplitude = 0.6f,
                                 .attack = 0.002f, .decay = 0.045f});
    synth::Rng rng{0x1234567u};
    synth::LowPass lp;
    lp.Set(700.0f, Rate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.03f * Rate); ++i) {
        // The tap lasts 1323 samples. Squaring the straight ramp drops it to a quarter by the
        // halfway point and lets it meet zero without a corner.
        const float env = 1.0f - static_cast<float>(i) / (0.03f * Rate);
        b.samples[i] += lp.Process(rng.Bipolar()) * 0.5f * env * env;
    }
    return Finish("TileUnable", std::move(b), 0.6f);
}

engine::AudioClip MakeTileSwapSound()
{
    const float length = 0.7f;
    Buffer b = Silence(length);
    synth::Rng rng{0xC0FFEEu};
    synth::BandPass band;
    synth::LowPass soften;
    soften.Set(2500.0f, Rate);
    const std::size_t frames = b.samples.size();
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Coefficients are refreshed once per 32 samples, under a millisecond, to spare the
        // trigonometry. At i = 0 this also gives the filter its first coefficients, without which
        // it would put out zeros.
        if ((i & 31u) == 0) {
            // The wash rises and falls in pitch as the tiles pass.
            const float sweep = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t * 1.3f));
            // The centre peaks at 1650 Hz near t = 0.38 and rests at 350 Hz from t = 0.77. Without
            // the min the sine would turn negative there and pull the centre below 350 Hz.
            band.Set(350.0f + 1300.0f * sweep, 1.2f, Rate);
        }
        // The power moves the loudest point forward: t^0.7 reaches 0.5 at t = 0.37, close to the
        // top of the pitch sweep.
        const float env = std::sin(std::numbers::pi_v<float> * std::pow(t, 0.7f));
        b.samples[i] += soften.Process(band.Process(rng.Bipolar())) * env * env * 0.9f;
    }
    // A few bubbles under the wash.
    const float bubbles[][2] = {{0.18f, 320.0f}, {0.29f, 410.0f}, {0.38f, 360.0f}, {0.47f, 480.0f}};
    for (const auto& [start, hz] : bubbles) {
        synth::AddGlide(b.Target(), {.start = start, .duration = 0.07f, .fromHz = hz, .toHz = hz * 2.2f, .amplitude = 0.12f,
                                     .attack = 0.004f, .decay = 0.02f});
    }
    return Finish("TileSwap", std::move(b), 0.5f);
}

engine::AudioClip MakePuzzleSolvedSound()
{
    Buffer b = Silence(2.2f);
    // F major, rising: F5 A5 C6 F6, then the chord rings on together.
    const float notes[] = {77.0f, 81.0f, 84.0f, 89.0f};
    for (int i = 0; i < 4; ++i) {
        const float hz = synth::MidiToHz(notes[i]);
        const double start = 0.11 * i;
        synth::AddStrike(b.Target(), {.start = start, .hz = hz, .amplitude = 0.35f, .decay = 0.55f, .attack = 0.002f,
                                      .second = 0.15f, .fourth = 0.05f});
        // A bell's inharmonic shimmer, quiet and quick.
        synth::AddStrike(b.Target(), {.start = start, .hz = hz * 2.76f, .amplitude = 0.06f, .decay = 0.18f, .attack = 0.002f});
    }
    // The chord is the first three notes an octave up, 0.17 s after the last rising note starts;
    // the slower attack lets it swell in under the ringing strikes.
    for (const float note : {77.0f, 81.0f, 84.0f}) {
        synth::AddStrike(b.Target(), {.start = 0.5, .hz = synth::MidiToHz(note + 12.0f), .amplitude = 0.12f, .decay = 0.6f,
                                      .attack = 0.01f});
    }
    return Finish("PuzzleSolved", std::move(b), 0.6f);
}

engine::AudioClip MakeButtonClickSound() { return Click("ButtonPress", 1800.0f); }
engine::AudioClip MakeToggleClickSound() { return Click("TogglePress", 2200.0f); }
engine::AudioClip MakeScreenPopSound() { return Pop("ButtonsAppear", 260.0f, 640.0f); }
engine::AudioClip MakePopupPopSound() { return Pop("PopupAppear", 380.0f, 950.0f); }

}  // namespace tuko::content
