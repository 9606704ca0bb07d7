#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace tuko::engine {
class Camera;
class Node;
class Scene;
class Material;
}  // namespace tuko::engine

namespace tuko::sandbox {

// Pieces the sandboxes and the render benchmark share: a friendly sunny setting.
struct DemoWorld {
    engine::Camera* camera = nullptr;
    engine::Node* cameraRig = nullptr;
    engine::Node* sun = nullptr;
};

// Sun, sky, ambient light, a colour-grading volume and a world camera looking down at
// `target` from `distance` with the given pitch.
DemoWorld BuildDemoWorld(engine::Scene& scene, const glm::vec3& target, float distance, float pitchDegrees, float yawDegrees = 0.0f);
// A small island of hexagon tiles with trees and rocks, on a sea.
void BuildDemoIsland(engine::Scene& scene, int rings);
// The benchmark's field: `count` meshes (tiles and trees alternating), about 100 triangles each.
int BuildBenchField(engine::Scene& scene, int count);

}  // namespace tuko::sandbox
