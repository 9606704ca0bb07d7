#pragma once

#include "foundation/RandomSource.h"

namespace tuko {

// The unseeded source of the scenery's small chances: nothing of a level depends on them, so
// they never touch a level's seeded generator.
inline RandomSource& SceneryRandom()
{
    static RandomSource random;
    return random;
}

}  // namespace tuko
