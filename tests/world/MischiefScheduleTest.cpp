/*
 * Checks which kinds of mischief a MischiefSchedule can draw for given odds. Each table row sets
 * the four weights and whether the island has clutter, starts a fresh schedule with fixed seeds,
 * and compares the set of kinds drawn with the expected set.
 */
#include <set>

#include <gtest/gtest.h>

#include "world/characters/MischiefSchedule.h"

namespace tuko {
namespace {

using Kinds = std::set<MischiefKind>;

struct DrawCase {
    const char* name;
    float mock, toss, clutter, rain;
    bool islandHasClutter;
    Kinds drawn;
};

// An island without clutter never sees the toggle, unless the odds leave nothing else: then the
// draw must still end.
TEST(MischiefSchedule, DrawsTheKindsTheOddsAndTheIslandAllow)
{
    const DrawCase cases[] = {
        {"every kind", 3, 4, 1, 2, true, {MischiefKind::Mock, MischiefKind::TossProp, MischiefKind::ToggleClutter, MischiefKind::PropRain}},
        {"no clutter", 3, 4, 1, 2, false, {MischiefKind::Mock, MischiefKind::TossProp, MischiefKind::PropRain}},
        {"only mocks", 1, 0, 0, 0, true, {MischiefKind::Mock}},
        {"only the toggle, no clutter", 0, 0, 1, 0, false, {MischiefKind::ToggleClutter}},
        {"the toggle or rain, no clutter", 0, 0, 5, 1, false, {MischiefKind::PropRain}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterManagerSettings settings;
        settings.mockWeight = c.mock;
        settings.tossPropWeight = c.toss;
        settings.toggleClutterWeight = c.clutter;
        settings.propRainWeight = c.rain;
        RandomSource random(7);
        MischiefSchedule schedule(7);
        schedule.Start(settings, random);
        Kinds drawn;
        // The sets must match exactly, so an allowed kind that never turns up fails just like a
        // forbidden one. Many draws are needed to give a kind with a small weight, such as 1 out
        // of 10, its chance.
        for (int i = 0; i < 400; ++i) {
            drawn.insert(schedule.Draw(settings, c.islandHasClutter));
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

}  // namespace
}  // namespace tuko
