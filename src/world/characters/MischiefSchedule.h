#pragma once

#include <cstdint>

#include "foundation/RandomSource.h"
#include "foundation/WeightedPool.h"
#include "world/characters/CharacterManagerSettings.h"

namespace tuko {

// What Ruvo does from his window. The values are his window animator's "Mischief Type".
enum class MischiefKind : std::uint8_t { Mock = 0, TossProp = 1, ToggleClutter = 3, PropRain = 4 };

// When Ruvo makes mischief next and which kind: a countdown that runs only while he idles in
// his window, and a weighted draw of the kinds. The waits come from the run's random source,
// the kinds from a pool of their own, so both follow the run's seed.
class MischiefSchedule {
public:
    // Never straight after Ruvo settles back into his idle: a held countdown keeps this much.
    static constexpr float CooldownSeconds = 2.0f;

    MischiefSchedule() = default;
    explicit MischiefSchedule(std::int32_t seed) : _kinds(seed ^ 0x5a17) {}

    // A new run: the first mischief waits 45-60 s, the kinds take the settings' odds.
    void Start(const CharacterManagerSettings& settings, RandomSource& random);

    void SetRunning(bool running) { _running = running; }
    bool Running() const { return _running; }
    float Remaining() const { return _remaining; }

    // While stopped: keeps at least the cooldown left.
    void Hold();
    // Counts down; true once a mischief is due.
    bool CountDown(float deltaTime);
    // The kind of the next mischief; never the clutter toggle on an island without clutter,
    // as long as the odds leave another kind.
    MischiefKind Draw(const CharacterManagerSettings& settings, bool islandHasClutter);
    // The wait until the one after.
    void Rearm(const CharacterManagerSettings& settings, RandomSource& random);

private:
    WeightedPool<MischiefKind> _kinds;
    float _remaining = 0.0f;
    bool _running = false;
};

}  // namespace tuko
