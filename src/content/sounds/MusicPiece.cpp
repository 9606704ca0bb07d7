#include "content/sounds/MusicPiece.h"

#include <array>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/sounds/Synth.h"

namespace tuko::content {
namespace {

constexpr int Rate = 22050;  // soft timbres: nothing up there needs more
constexpr double Beat = 60.0 / 90.0;
constexpr double Bar = 4.0 * Beat;

struct Chord {
    std::array<float, 3> pad;  // voiced close together, MIDI notes
    float bass;
};

constexpr Chord F{{57, 60, 65}, 41};
constexpr Chord CoverE{{55, 60, 64}, 40};
constexpr Chord C{{55, 60, 64}, 48};
constexpr Chord Dm{{57, 62, 65}, 50};
constexpr Chord Bb{{58, 62, 65}, 46};
constexpr Chord Gm{{55, 58, 62}, 43};

// Verse, a turn towards D minor, the verse again resolving home; the last F leads back
// into the first.
constexpr std::array<Chord, 24> Progression{
    F, CoverE, Dm, Bb, F, Bb, C, C,
    Dm, Bb, F, C, Dm, Bb, Gm, C,
    F, CoverE, Dm, Bb, Gm, C, F, F};

// Arpeggio shapes over the chord's four upper notes (three pad notes an octave up, then
// the root two octaves up).
constexpr std::array<std::array<int, 8>, 3> Patterns{{
    {0, 1, 2, 3, 2, 1, 2, 1},
    {0, 2, 1, 3, 1, 2, 0, 2},
    {1, 0, 2, 1, 3, 2, 1, 2},
}};

// F major scale degrees available to the melody, from C5 up.
constexpr std::array<float, 10> Scale{72, 74, 76, 77, 79, 81, 82, 84, 86, 88};

// Each distinct note of an instrument rendered once.
template <class Shape>
class Instrument {
public:
    explicit Instrument(Shape shape) : _shape(shape) {}
    const std::vector<float>& Note(float midi)
    {
        const int key = static_cast<int>(midi);
        for (const auto& [k, voice] : _notes) {
            if (k == key) {
                return voice;
            }
        }
        Shape s = _shape;
        s.hz = synth::MidiToHz(midi);
        if constexpr (std::is_same_v<Shape, synth::Tone>) {
            return _notes.emplace_back(key, synth::RenderTone(s, Rate)).second;
        } else {
            return _notes.emplace_back(key, synth::RenderStrike(s, Rate)).second;
        }
    }

private:
    Shape _shape;
    std::deque<std::pair<int, std::vector<float>>> _notes;
};

bool InChord(const Chord& chord, float note)
{
    for (const float n : chord.pad) {
        if (static_cast<int>(note - n) % 12 == 0) {
            return true;
        }
    }
    return false;
}

// One note of the score: which rendered voice sounds when, how loud and where.
struct Note {
    const std::vector<float>* voice;
    double start;
    float gain;
    float pan;
};

// The whole piece as notes over the instruments' rendered voices, in the order they mix.
struct Score {
    Instrument<synth::Tone> pad;
    Instrument<synth::Strike> bass;
    Instrument<synth::Strike> marimba;
    Instrument<synth::Strike> bell;
    std::vector<Note> notes;
};

void Compose(Score& score)
{
    synth::Rng rng{0x7a11e5u};
    const auto play = [&score](const std::vector<float>& voice, double start, float gain, float pan) {
        score.notes.push_back({&voice, start, gain, pan});
    };
    auto& pad = score.pad;
    auto& bass = score.bass;
    auto& marimba = score.marimba;
    auto& bell = score.bell;

    int melodyIndex = 4;  // starts on G5
    for (std::size_t bar = 0; bar < Progression.size(); ++bar) {
        const Chord& chord = Progression[bar];
        const double t0 = Bar * static_cast<double>(bar);

        const float pans[3] = {-0.35f, 0.0f, 0.35f};
        for (int i = 0; i < 3; ++i) {
            play(pad.Note(chord.pad[static_cast<std::size_t>(i)]), t0, 0.05f, pans[i]);
        }

        for (int half = 0; half < 2; ++half) {
            play(bass.Note(chord.bass), t0 + 2.0 * Beat * half, half == 0 ? 0.32f : 0.24f, 0.0f);
        }

        const std::array<float, 4> upper{chord.pad[0] + 12, chord.pad[1] + 12, chord.pad[2] + 12, chord.bass + 36};
        const auto& pattern = Patterns[rng.Next() % Patterns.size()];
        for (int step = 0; step < 8; ++step) {
            const float accent = step % 4 == 0 ? 1.0f : (step % 2 == 0 ? 0.8f : 0.6f);
            play(marimba.Note(upper[static_cast<std::size_t>(pattern[static_cast<std::size_t>(step)])]),
                       t0 + 0.5 * Beat * step, 0.11f * accent, -0.25f);
        }

        // The melody rests in the first verse, then sings over the rest.
        if (bar < 8) {
            continue;
        }
        for (int beat = 0; beat < 4; ++beat) {
            const bool strong = beat % 2 == 0;
            if (!strong && rng.Uniform() < 0.45f) {
                continue;  // let notes ring
            }
            int step = static_cast<int>(rng.Next() % 3) - 1;
            if (melodyIndex <= 1) {
                step = 1;
            } else if (melodyIndex >= static_cast<int>(Scale.size()) - 2) {
                step = -1;
            }
            melodyIndex += step;
            // Strong beats settle on a chord note.
            if (strong && !InChord(chord, Scale[static_cast<std::size_t>(melodyIndex)])) {
                melodyIndex += melodyIndex + 1 < static_cast<int>(Scale.size()) ? 1 : -1;
            }
            play(bell.Note(Scale[static_cast<std::size_t>(melodyIndex)]), t0 + Beat * beat, strong ? 0.16f : 0.12f,
                       0.3f);
        }
    }
}

}  // namespace

engine::AudioClip MakeMusicPiece()
{
    Score score{
        .pad = Instrument<synth::Tone>({.duration = static_cast<float>(Bar), .attack = 0.7f, .release = 1.2f, .second = 0.2f,
                                        .third = 0.05f, .tremoloHz = 0.3f, .tremoloDepth = 0.15f}),
        .bass = Instrument<synth::Strike>({.decay = 0.7f, .attack = 0.012f, .second = 0.25f, .third = 0.05f}),
        .marimba = Instrument<synth::Strike>({.decay = 0.3f, .attack = 0.0025f, .fourth = 0.25f}),
        .bell = Instrument<synth::Strike>({.decay = 0.65f, .attack = 0.004f, .second = 0.12f}),
        .notes = {},
    };
    Compose(score);
    const double length = Bar * static_cast<double>(Progression.size());
    const auto mixWindow = [&score](synth::LoopWindow window) {
        for (const Note& note : score.notes) {
            synth::MixInto(window, *note.voice, note.start, note.gain, note.pan);
        }
    };
    return engine::AudioClip::FromPcm16("Music", Rate, 2,
                             synth::RenderLoop(static_cast<std::size_t>(length * Rate), 2, Rate, 0.7f, [&] { return mixWindow; }));
}

}  // namespace tuko::content
