#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

enum class LineAlignment : std::uint8_t {
    View,        // the strip turns to face the camera
    TransformZ,  // the strip lies flat, facing along the node's forward axis
    FlatUp,      // the strip lies flat, facing world up (paths on an island)
};

// A strip of quads through points (hub paths). Drawn with its material, unlit by default.
class LineRenderer : public Cloneable<LineRenderer> {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    LineAlignment alignment = LineAlignment::View;
    std::shared_ptr<Material> material;

    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // Fills and returns the strip for a camera at viewPosition (world space).
    const Mesh& BuildMesh(const glm::vec3& viewPosition);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Mesh _mesh;
};

}  // namespace tuko::engine
