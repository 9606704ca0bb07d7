#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace tuko::models {

// Something Ruvo throws. Half extents give its box for the physics.
struct PropMesh {
    std::string name;
    engine::Mesh mesh;
    glm::vec3 halfExtents{0.2f};
    // The themes (by id) whose boards it lands on: each theme has a few of its own.
    std::vector<std::string> themes;
};

// Every prop of the game, three to a theme; theme "F" throws Ruvo's own bust and statue.
std::vector<PropMesh> PropMeshes();

}  // namespace tuko::models
