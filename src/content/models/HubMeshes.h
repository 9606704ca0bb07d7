#pragma once

#include <string>
#include <vector>

#include "content/themes/ThemeLook.h"
#include "engine/render/Mesh.h"

namespace tuko::models {

// A scenery tile of a world's hub in its theme: a hex of the theme's ground with a few of the
// world's own decorations on it, standing on y = 0.
engine::Mesh HubSceneryMesh(const ThemePalette& palette, const std::vector<std::string>& decorations, float radius, float height);

// A world's island in miniature for the world hub: seven small hexes of its theme's ground,
// the ring around the middle lower and dressed with the world's decorations. It fits inside
// radius; the bare middle hex, where a tile's marks stand, rises to height.
engine::Mesh HubIslandMesh(const ThemePalette& palette, const std::vector<std::string>& decorations, float radius, float height);

}  // namespace tuko::models
