/*
 * Turns note descriptions into float samples and adds them to buffers, either whole or one window
 * of a loop at a time. The Render functions make a mono voice, and Mix or MixInto places it by
 * start time, gain and pan, so one rendered voice can be reused for many notes. Glides instead
 * carry their amplitude in the samples and go through Writer. RenderLoop drives a window filler
 * twice, once to measure the peak and once to produce 16-bit output. Mixing adds to what is there,
 * so a buffer must start at zero.
 */
#include "content/sounds/Synth.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

// The mixing loops read one buffer and add into another; say so to each compiler's vectoriser,
// so it skips the run-time overlap check.
#if defined(__clang__)
#define TUKO_LOOP_NO_ALIAS _Pragma("clang loop vectorize(assume_safety)")
#else
#define TUKO_LOOP_NO_ALIAS _Pragma("GCC ivdep")
#endif

namespace tuko::content::synth {
namespace {

struct PanGains {
    float left;
    float right;
};

// Equal power: a centred voice is as loud as one at either side.
PanGains Pan(float pan)
{
    // Maps -1..1 to an angle of 0..pi/2, so the squares of the gains sum to one: pan 0 gives 0.707
    // on both sides, pan -1 gives 1 and 0.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * (std::numbers::pi_v<float> * 0.25f);
    return {std::cos(angle), std::sin(angle)};
}

// Writes frame by frame, wrapping or dropping what falls outside the buffer.
class Writer {
public:
    // Rounds the start to the nearest frame. Without wrap, a start before frame 0 or past the end
    // drops the whole voice, not just the part outside.
    Writer(const Target& target, double startSeconds, float pan)
        : _samples(target.samples), _channels(target.channels), _frames(target.Frames()), _wrap(target.wrap), _gains(Pan(pan))
    {
        const long long start = std::llround(startSeconds * target.sampleRate);
        if (_frames == 0) {
            _index = 0;
            _valid = false;
        } else if (_wrap) {
            const long long f = static_cast<long long>(_frames);
            // In C++ the remainder keeps the sign of the dividend, hence the second step: in a
            // 10-frame loop, start -3 gives -3, then 7.
            _index = static_cast<std::size_t>(((start % f) + f) % f);
        } else if (start < 0 || start >= static_cast<long long>(_frames)) {
            _valid = false;
            _index = 0;
        } else {
            _index = static_cast<std::size_t>(start);
        }
    }

    // Must be checked before each Add, which writes without a bounds check. It turns false at the
    // end of a buffer that doesn't wrap, and is false from the start for an empty one.
    bool Valid() const { return _valid; }

    void Add(float value)
    {
        if (_channels == 1) {
            _samples[_index] += value;
        } else {
            _samples[_index * 2] += value * _gains.left;
            _samples[_index * 2 + 1] += value * _gains.right;
        }
        if (++_index == _frames) {
            _index = 0;
            _valid = _wrap;
        }
    }

private:
    std::span<float> _samples;
    int _channels;
    std::size_t _frames;
    bool _wrap;
    PanGains _gains;
    std::size_t _index;
    bool _valid = true;
};

}  // namespace

// Steps a complex number z by a fixed rotation and shrinkage per sample; its imaginary part is the
// decaying sine. Overtone k is the imaginary part of z^k, so one oscillator serves four partials
// without further sine calls. The level is left at one for Mix to scale.
std::vector<float> RenderStrike(Strike s, int sampleRate)
{
    const float fs = static_cast<float>(sampleRate);
    const float decay = std::max(s.decay, 1e-4f);
    // Until the fundamental is about 45 dB down, where the rest of the mix covers it; the
    // last stretch fades out so the cut is smooth.
    std::vector<float> voice(static_cast<std::size_t>(5.2f * decay * fs) + 1);
    // The extra frame above keeps the voice from being empty, so at least one frame lies in the
    // fade and the division below is never by zero.
    const std::size_t fadeFrom = voice.size() * 3 / 4;
    const float fadeStep = 1.0f / static_cast<float>(voice.size() - fadeFrom);
    // Multiplying by r once per sample brings the level to 1/e after decay * fs samples.
    const float r = std::exp(-1.0f / (decay * fs));
    const float w = Tau * s.hz / fs;
    const float stepRe = r * std::cos(w);
    const float stepIm = r * std::sin(w);
    // The attack gain is one minus a decaying exponential, so it starts at 0 and reaches about 63%
    // after s.attack seconds.
    const float attackStep = std::exp(-1.0f / (std::max(s.attack, 1e-5f) * fs));
    float re = 1.0f;
    float im = 0.0f;
    float attack = 1.0f;
    for (std::size_t n = 0; n < voice.size(); ++n) {
        // Powers of the phasor: overtone k at k times the pitch and k times the decay rate.
        const float re2 = re * re - im * im;
        const float im2 = 2.0f * re * im;
        const float im3 = re2 * im + im2 * re;
        const float im4 = 2.0f * re2 * im2;
        const float fade = n < fadeFrom ? 1.0f : 1.0f - static_cast<float>(n - fadeFrom) * fadeStep;
        voice[n] = (im + s.second * im2 + s.third * im3 + s.fourth * im4) * (1.0f - attack) * fade;
        attack *= attackStep;
        // The new real part waits in nextRe because the line for im still needs the old one.
        const float nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
    return voice;
}

// The voice is rendered at the target's own rate, since Mix copies sample for sample and doesn't
// resample.
void AddStrike(Target target, const Strike& s) { Mix(target, RenderStrike(s, target.sampleRate), s.start, s.amplitude, s.pan); }

std::vector<float> RenderTone(Tone t, int sampleRate)
{
    const float fs = static_cast<float>(sampleRate);
    const std::size_t attackFrames = std::max<std::size_t>(1, static_cast<std::size_t>(t.attack * fs));
    // Duration counts from the start and includes the attack; if it is shorter than the attack,
    // the release begins once the attack is done. The release comes on top: 2.67 s plus a 1.2 s
    // release at 22050 Hz gives 58800 + 26460 frames.
    const std::size_t sustainEnd = std::max(attackFrames, static_cast<std::size_t>(t.duration * fs));
    const std::size_t releaseFrames = std::max<std::size_t>(1, static_cast<std::size_t>(t.release * fs));
    std::vector<float> voice(sustainEnd + releaseFrames);
    const float w = Tau * t.hz / fs;
    const float stepRe = std::cos(w);
    const float stepIm = std::sin(w);
    const float tremStep = Tau * t.tremoloHz / fs;
    float re = 1.0f;
    float im = 0.0f;
    for (std::size_t n = 0; n < voice.size(); ++n) {
        float env;
        if (n < attackFrames) {
            env = static_cast<float>(n) / static_cast<float>(attackFrames);
        } else if (n < sustainEnd) {
            env = 1.0f;
        } else {
            env = 1.0f - static_cast<float>(n - sustainEnd) / static_cast<float>(releaseFrames);
        }
        // Replaces env by 3 env^2 - 2 env^3: 0.25 becomes 0.156, while 0 and 1 stay put.
        env *= env * (3.0f - 2.0f * env);  // smoothstep: no corners in the envelope
        if (t.tremoloDepth > 0.0f) {
            // The tremolo only lowers the level, between 1 and 1 - tremoloDepth, and starts at 1,
            // so a depth of 0.15 swings between 1 and 0.85.
            env *= 1.0f - t.tremoloDepth * 0.5f * (1.0f - std::cos(tremStep * static_cast<float>(n)));
        }
        const float re2 = re * re - im * im;
        const float im2 = 2.0f * re * im;
        const float im3 = re2 * im + im2 * re;
        voice[n] = (im + t.second * im2 + t.third * im3) * env;
        const float nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
        // Rounding errors in the length compound from sample to sample and would slowly change the
        // level. Correcting once per 256 samples keeps the square root out of most steps.
        if ((n & 255u) == 255u) {
            // Keep the undamped phasor on the unit circle.
            const float norm = 1.0f / std::sqrt(re * re + im * im);
            re *= norm;
            im *= norm;
        }
    }
    return voice;
}

void AddTone(Target target, const Tone& t) { Mix(target, RenderTone(t, target.sampleRate), t.start, t.amplitude, t.pan); }

std::vector<float> RenderGlide(const Glide& g, int sampleRate, std::size_t maxFrames)
{
    const float fs = static_cast<float>(sampleRate);
    // The cap shortens the glide before the ratio is worked out, so a capped glide still covers
    // its full pitch range, only faster, and fades at its new end.
    std::vector<float> voice(std::min(static_cast<std::size_t>(g.duration * fs), maxFrames));
    const std::size_t length = voice.size();
    if (length == 0) {
        return voice;
    }
    // Equal ratios per sample give a pitch that moves evenly to the ear; over length samples they
    // multiply up to toHz / fromHz. Both frequencies must be above zero.
    const float ratio = std::pow(g.toHz / g.fromHz, 1.0f / static_cast<float>(length));
    const float attackFrames = std::max(1.0f, g.attack * fs);
    const float decayStep = std::exp(-1.0f / (std::max(g.decay, 1e-4f) * fs));
    const float vibStep = Tau * g.vibratoHz / fs;
    // The last 4 ms ramp down linearly, because the exponential decay may still be audible when
    // the duration runs out.
    const float fadeFrames = std::min(0.004f * fs, static_cast<float>(length));
    float hz = g.fromHz;
    float phase = 0.0f;
    float decay = 1.0f;
    for (std::size_t n = 0; n < length; ++n) {
        const float fn = static_cast<float>(n);
        float env = fn < attackFrames ? fn / attackFrames : decay;
        // The decay stays at 1 until the attack is over, so the envelope passes from one to the
        // other without a jump.
        if (fn >= attackFrames) {
            decay *= decayStep;
        }
        const float remaining = static_cast<float>(length - n);
        if (remaining < fadeFrames) {
            env *= remaining / fadeFrames;
        }
        const float vibrato = g.vibratoDepth > 0.0f ? 1.0f + g.vibratoDepth * std::sin(vibStep * fn) : 1.0f;
        // Phase is summed step by step because the frequency changes with each sample; computing
        // it from hz times the elapsed time would bend the pitch. Taking off whole turns keeps the
        // float small and precise.
        phase += Tau * hz * vibrato / fs;
        if (phase > Tau) {
            phase -= Tau;
        }
        voice[n] = std::sin(phase) * g.amplitude * env;
        hz *= ratio;
    }
    return voice;
}

void AddGlide(Target target, const Glide& g)
{
    // RenderGlide has already applied the amplitude, so the writer adds only placement and pan.
    Writer out(target, g.start, g.pan);
    for (const float value : RenderGlide(g, target.sampleRate, target.Frames())) {
        if (!out.Valid()) {
            break;
        }
        out.Add(value);
    }
}

void Mix(Target target, std::span<const float> voice, double startSeconds, float gain, float pan)
{
    const std::size_t frames = target.Frames();
    if (frames == 0 || voice.empty()) {
        return;
    }
    long long start = std::llround(startSeconds * target.sampleRate);
    if (target.wrap) {
        const long long f = static_cast<long long>(frames);
        // Brings the start into 0..f - 1, also for negative times, so a voice may begin before the
        // loop's start.
        start = ((start % f) + f) % f;
    } else if (start < 0 || start >= static_cast<long long>(frames)) {
        return;
    }
    const PanGains g = Pan(pan);
    std::size_t at = static_cast<std::size_t>(start);
    std::size_t from = 0;
    // At most two straight runs: up to the end of the buffer, then (looping) from its start.
    while (from < voice.size()) {
        // In a 100-frame loop, a 50-sample voice starting at frame 80 takes a run of 20, then one
        // of 30 from frame 0. A voice longer than the loop keeps going round and piles up on
        // itself.
        const std::size_t run = std::min(voice.size() - from, frames - at);
        float* __restrict out = target.samples.data() + at * static_cast<std::size_t>(target.channels);
        const float* __restrict in = voice.data() + from;
        if (target.channels == 1) {
            TUKO_LOOP_NO_ALIAS
            for (std::size_t i = 0; i < run; ++i) {
                out[i] += in[i] * gain;
            }
        } else {
            const float left = gain * g.left;
            const float right = gain * g.right;
            TUKO_LOOP_NO_ALIAS
            for (std::size_t i = 0; i < run; ++i) {
                out[2 * i] += in[i] * left;
                out[2 * i + 1] += in[i] * right;
            }
        }
        from += run;
        at = 0;
        // Without wrap the rest of the voice is dropped after the first run.
        if (!target.wrap) {
            break;
        }
    }
}

void MixInto(LoopWindow window, std::span<const float> voice, double startSeconds, float gain, float pan)
{
    const std::size_t frames = window.Frames();
    if (window.loopFrames == 0 || frames == 0 || voice.empty()) {
        return;
    }
    const long long loop = static_cast<long long>(window.loopFrames);
    // Same rounding and wrapping as Mix, so a voice lands on the same frame whichever of the two
    // places it.
    long long start = std::llround(startSeconds * window.sampleRate);
    start = ((start % loop) + loop) % loop;
    const PanGains g = Pan(pan);
    const float left = gain * g.left;
    const float right = gain * g.right;
    const long long length = static_cast<long long>(voice.size());
    // Voice sample i lands on loop frame (start + i) mod loop: each lap of a long voice may
    // cross the window once more.
    for (long long lap = 0;; ++lap) {
        // Negative when the voice begins after the window's start. With a 100-frame loop, a
        // 30-sample voice at frame 90 and a window at frame 0, lap 0 gives -90 and no overlap; lap
        // 1 gives 10, so voice samples 10 to 29 land on frames 0 to 19.
        const long long first = static_cast<long long>(window.first) + lap * loop - start;  // voice sample at the window's start
        if (first >= length) {
            break;
        }
        const long long from = std::max(first, 0ll);
        const long long to = std::min(first + static_cast<long long>(frames), length);
        // Skips the lap rather than stopping, since a later lap may still reach the window; the
        // search ends once first passes the voice's length.
        if (from >= to) {
            continue;
        }
        const std::size_t run = static_cast<std::size_t>(to - from);
        // The offset is above zero only when the voice begins inside the window.
        float* __restrict out = window.samples.data() + static_cast<std::size_t>(from - first) * static_cast<std::size_t>(window.channels);
        const float* __restrict in = voice.data() + from;
        if (window.channels == 1) {
            TUKO_LOOP_NO_ALIAS
            for (std::size_t i = 0; i < run; ++i) {
                out[i] += in[i] * gain;
            }
        } else {
            TUKO_LOOP_NO_ALIAS
            for (std::size_t i = 0; i < run; ++i) {
                out[2 * i] += in[i] * left;
                out[2 * i + 1] += in[i] * right;
            }
        }
    }
}

std::vector<std::int16_t> RenderLoop(std::size_t frames, int channels, int sampleRate, float peak,
                                     const std::function<WindowFill()>& source, const WindowFill& finish, std::size_t firstFrame)
{
    constexpr std::size_t WindowFrames = 8192;
    const std::size_t width = static_cast<std::size_t>(channels);
    std::vector<float> buffer(WindowFrames * width);
    const auto run = [&](const auto& each) {
        // A fresh filler per run restarts state such as noise generators, so the second run
        // repeats the samples the first one measured.
        const WindowFill fill = source();
        const std::size_t from = std::min(firstFrame, frames);
        // Two ranges keep a window from straddling the loop's end. With 20000 frames and
        // firstFrame 5000, windows start at 5000, 13192 and 0; with firstFrame 0 the second range
        // is empty.
        for (const auto& [begin, end] : {std::pair{from, frames}, std::pair{std::size_t{0}, from}}) {
            for (std::size_t first = begin; first < end; first += WindowFrames) {
                const std::span<float> samples(buffer.data(), std::min(WindowFrames, end - first) * width);
                // Fillers add to the samples, and the buffer still holds the previous window.
                std::fill(samples.begin(), samples.end(), 0.0f);
                const LoopWindow window{samples, channels, sampleRate, first, frames};
                fill(window);
                each(window);
            }
        }
    };
    float loudest = 0.0f;
    run([&](const LoopWindow& window) {
        for (const float s : window.samples) {
            loudest = std::max(loudest, std::abs(s));
        }
    });
    const float gain = loudest > 0.0f ? peak / loudest : 1.0f;
    std::vector<std::int16_t> out(frames * width);
    run([&](const LoopWindow& window) {
        if (loudest > 0.0f) {
            for (float& s : window.samples) {
                s *= gain;
            }
        }
        // Comes after measuring and scaling, so what finish adds keeps its own level and is not
        // counted in peak.
        if (finish) {
            finish(window);
        }
        // Placed by the window's own position, so the order of the windows doesn't affect where
        // samples end up.
        std::transform(window.samples.begin(), window.samples.end(), out.begin() + static_cast<std::ptrdiff_t>(window.first * width),
                       engine::AudioClip::FromFloat);
    });
    return out;
}

void BandPass::Set(float hz, float q, int sampleRate)
{
    // Keeps the centre between 10 Hz and 45% of the sample rate, 19845 Hz at 44100, clear of both
    // ends of the filter's range.
    const float w = Tau * std::clamp(hz, 10.0f, 0.45f * static_cast<float>(sampleRate)) / static_cast<float>(sampleRate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    // Dividing by a0 here saves Process a division per sample. The middle input coefficient is
    // zero and left out. The filter's past samples are untouched, so a sweep carries on without a
    // break.
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

void Normalize(std::span<float> samples, float peak)
{
    float current = 0.0f;
    for (const float s : samples) {
        current = std::max(current, std::abs(s));
    }
    // Silence has no peak to scale by, and dividing by it would fill the buffer with invalid
    // values.
    if (current <= 0.0f) {
        return;
    }
    const float gain = peak / current;
    for (float& s : samples) {
        s *= gain;
    }
}

void FadeOut(Target target, float seconds)
{
    const std::size_t frames = target.Frames();
    const std::size_t fade = std::min(frames, static_cast<std::size_t>(seconds * static_cast<float>(target.sampleRate)));
    for (std::size_t i = 0; i < fade; ++i) {
        // Runs backwards from the last frame, which gets exactly 0: a fade of four frames gives
        // 0.75, 0.5, 0.25, 0 in playing order. A zero-length fade never reaches this division.
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        const std::size_t frame = frames - 1 - i;
        for (int c = 0; c < target.channels; ++c) {
            target.samples[frame * static_cast<std::size_t>(target.channels) + static_cast<std::size_t>(c)] *= gain;
        }
    }
}

}  // namespace tuko::content::synth
