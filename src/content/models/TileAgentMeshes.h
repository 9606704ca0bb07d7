#pragma once

#include "content/themes/ThemeLook.h"
#include "engine/render/Mesh.h"

namespace tuko::models {

// The creature that swims waterway 1, 2 or 3: a sailing boat, a fish and a duck, so the three
// tell apart by shape alone, each carrying its waterway's colour. They face +z with the water
// line at y = 0 and are about 0.7 tile units long (0.4 of a tile), big enough to read on a
// phone.
engine::Mesh WaterwayCreatureMesh(int waterway, const ThemePalette& palette);

// How far behind its centre a creature's wake starts, in the same units.
inline constexpr float WaterwayCreatureStern = 0.45f;

}  // namespace tuko::models
