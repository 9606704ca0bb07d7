#pragma once

#include <vector>

#include "content/data/CatalogueData.h"
#include "progression/hubs/HubBuilder.h"

namespace tuko {

// A world's hub as the data gives it: its cells, and its paths by level id turned into level
// indices (a path naming a level the world lacks is dropped).
LevelHubLayout HubLayoutOf(const WorldData& world);

// The overview island: the worlds' tiles in catalogue order and the paths between them.
WorldHubLayout WorldHubLayoutOf(const WorldHubData& hub, const std::vector<const WorldRecord*>& worlds);

}  // namespace tuko
