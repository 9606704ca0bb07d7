#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "content/data/CatalogueData.h"
#include "progression/WorldCatalogue.h"

namespace tuko {

// A world's allowed theme rewards by world id (the theme library has them once it is built).
using AllowedRewardsLookup = std::function<const AllowedRewardsData*(std::int32_t worldId)>;

// The progress rules' view of the loaded catalogue: worlds in play order with their levels,
// next-world links and, given a lookup, the rewards their boards draw; and the tutorial level.
std::unique_ptr<WorldCatalogue> MakeWorldCatalogue(const GameCatalogue& catalogue, const AllowedRewardsLookup& allowedRewards = {});

}  // namespace tuko
