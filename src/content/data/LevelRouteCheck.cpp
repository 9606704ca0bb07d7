/*
 * Runs a level's parameters through the board generator under a step budget, and words the message
 * for a level that did not get done.
 */
#include "content/data/LevelRouteCheck.h"

#include "puzzle/BoardGenerator.h"

namespace tuko {

bool LevelRouteCheck::Routes(const LevelParameters& parameters)
{
    // The budget outlives the call, so the steps of the previous level would otherwise still be in
    // the count.
    _budget.Used.store(0);
    BoardGenerator generator(parameters, nullptr, &_budget);
    return generator.Run() == BoardGenerator::Status::Done;
}

std::string LevelRouteCheck::Failure(const LevelParameters& parameters) const
{
    const std::string level = parameters.LevelId != 0 ? "level " + std::to_string(parameters.LevelId)
                                                      : "the level of seed \"" + parameters.Seed + "\"";
    return level + " cannot be routed: no route of the required lengths within " + std::to_string(_budget.Limit) +
           " search steps";
}

}  // namespace tuko
