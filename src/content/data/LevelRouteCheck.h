#pragma once

#include <cstdint>
#include <string>

#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/LevelParameters.h"

namespace tuko {

// Routes a level's waterways with the game's own generator, on the calling thread and within a
// bound on search steps: what the game will build from the level, minus the scramble. The loader
// runs it on every level at start, so a level that could never be built is refused with its file
// and line instead of leaving the player waiting for a board that never comes.
class LevelRouteCheck {
public:
    explicit LevelRouteCheck(std::uint64_t stepLimit = SearchStepBudget::DefaultLimit) : _budget(stepLimit) {}

    // True when every waterway of the level found its route within the bound.
    bool Routes(const LevelParameters& parameters);
    // Steps the last level took (all of them when it did not route).
    std::uint64_t StepsUsed() const { return _budget.Used.load(); }
    std::uint64_t StepLimit() const { return _budget.Limit; }
    // "level 305 cannot be routed: ...", for a level that did not route.
    std::string Failure(const LevelParameters& parameters) const;

private:
    SearchStepBudget _budget;
};

}  // namespace tuko
