#pragma once

#include <memory>

#include "content/data/CatalogueData.h"
#include "progression/WorldCatalogue.h"

namespace tuko {

// The progress rules' view of the loaded catalogue: worlds in play order with their levels and
// next-world links, and the tutorial level.
std::unique_ptr<WorldCatalogue> MakeWorldCatalogue(const GameCatalogue& catalogue);

}  // namespace tuko
