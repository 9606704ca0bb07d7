#pragma once

#include <string>

#include "content/themes/ThemeLook.h"
#include "engine/render/Mesh.h"

namespace tuko::models {

// A decoration model by name, standing on y = 0. A model of size 1 sits at the origin (the tile
// moves it towards its side); a larger one covers model side 0 and the size - 1 sides
// counter-clockwise from it, and stays away from the centre where water may run.
engine::Mesh DecorationMesh(const std::string& model, int size, const ThemePalette& palette);

// Objects in the sea around the island, standing on y = 0 at their foot.
engine::Mesh WorldObjectMesh(const std::string& model, const ThemePalette& palette);

// A small creature for world agents (gulls, ducks, turtles...), facing +z.
engine::Mesh CreatureMesh(const std::string& model, const ThemePalette& palette);

// The pieces used around springs and ponds.
engine::Mesh RockCluster(const ThemePalette& palette, int count, float spread, unsigned seed);
engine::Mesh Reeds(const ThemePalette& palette);
engine::Mesh LilyPads(const ThemePalette& palette);

}  // namespace tuko::models
