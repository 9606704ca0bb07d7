/*
 * Keeps the countdown to the next mischief and draws its kind by weight. Start must come before
 * the first Draw, since it fills the pool; after a mischief falls due, Rearm sets the next wait.
 * CountDown does not look at the running flag, so the caller has to check it.
 */
#include "world/characters/MischiefSchedule.h"

#include <algorithm>

namespace tuko {
namespace {

float Uniform(RandomSource& random, float low, float high)
{
    return low + static_cast<float>(random.NextDouble()) * (high - low);
}

}  // namespace

void MischiefSchedule::Start(const CharacterManagerSettings& settings, RandomSource& random)
{
    _remaining = Uniform(random, 45.0f, 60.0f);
    // Cleared first so that a second Start does not add the kinds on top of the old ones.
    _kinds.Clear();
    _kinds.Add(MischiefKind::Mock, settings.mockWeight);
    _kinds.Add(MischiefKind::TossProp, settings.tossPropWeight);
    _kinds.Add(MischiefKind::ToggleClutter, settings.toggleClutterWeight);
    _kinds.Add(MischiefKind::PropRain, settings.propRainWeight);
}

void MischiefSchedule::Hold()
{
    // With 0.5 s left this raises the wait to 2 s; with 30 s left it changes nothing.
    _remaining = std::max(_remaining, CooldownSeconds);
}

bool MischiefSchedule::CountDown(float deltaTime)
{
    _remaining -= deltaTime;
    return _remaining <= 0.0f;
}

MischiefKind MischiefSchedule::Draw(const CharacterManagerSettings& settings, bool islandHasClutter)
{
    MischiefKind kind = _kinds.GetElement();
    // The redraw loop ends only if another kind can come up. When the clutter toggle holds all the
    // weight, it is returned even without clutter.
    if (!islandHasClutter && settings.mockWeight + settings.tossPropWeight + settings.propRainWeight > 0.0f) {
        while (kind == MischiefKind::ToggleClutter) {
            kind = _kinds.GetElement();
        }
    }
    return kind;
}

void MischiefSchedule::Rearm(const CharacterManagerSettings& settings, RandomSource& random)
{
    _remaining = Uniform(random, settings.minAppearInterval, settings.maxAppearInterval);
}

}  // namespace tuko
