#pragma once

#include <string>

#include "engine/render/Mesh.h"

namespace tuko::models {

// A creature that roams around the island, facing +z, about a tile long or wide so it reads
// on a phone: flyers (gull, crow, bat) centred on their body, swimmers (duck, turtle, seal)
// with the water line at y = 0. False for a model that is no such creature.
bool WorldAgentMesh(const std::string& model, engine::Mesh& mesh);

}  // namespace tuko::models
