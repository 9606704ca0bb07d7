#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"

namespace tuko::engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class PropertySet;
class RenderRegistry;

struct DrawItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    const PropertySet* block;  // null when the renderer overrides nothing
    glm::mat4 world;
    float depth;  // along the camera's forward axis
};

// What one camera sees, ready to draw: opaque things grouped by material and mesh (so equal
// ones draw together), transparent ones from far to near.
struct CameraDrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    void Clear()
    {
        opaque.clear();
        transparent.clear();
    }
};

void CollectDraws(const RenderRegistry& registry, const Camera& camera, CameraDrawList& out);
// Shadow casters inside a light's box (any opaque renderer that casts, whatever its layer
// is, as long as the camera would draw that layer).
void CollectShadowCasters(const RenderRegistry& registry, const Frustum& lightVolume, unsigned cullingMask, std::vector<DrawItem>& out);

}  // namespace tuko::engine
