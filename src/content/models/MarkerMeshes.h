#pragma once

#include "engine/render/Mesh.h"

namespace tuko::models {

// A hexagon's outline as six flat bars along its edges, in tile units, white (the material
// colours it): the picked tile's and the hinted tiles' markers. `reach` is how far past the
// tile's own edge the bars' middles lie, as a share of its apothem; `width` the bars' width.
engine::Mesh TileOutlineMesh(float reach, float width, float height);

}  // namespace tuko::models
