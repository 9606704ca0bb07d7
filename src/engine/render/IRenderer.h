#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tuko::engine {

class Scene;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshesDrawn = 0;
    std::int64_t triangles = 0;
    int shadowCasters = 0;
    std::int64_t shadowTriangles = 0;
    int shadowMapsReused = 0;  // 1 when nothing that casts moved and the last map served
    int overlays = 0;
    int meshesHeld = 0;  // GPU copies kept, drawn this frame or not
};

// Draws a scene's cameras and canvases. The OpenGL backend draws for real; the null backend
// does the same collecting and culling but touches no GPU (headless runs and tests).
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(Scene& scene) = 0;
    const RenderStats& Stats() const { return _stats; }
    // The last rendered frame as RGBA rows from the top; false when there is no picture.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
    virtual bool IsNull() const = 0;

protected:
    RenderStats _stats;
};

}  // namespace tuko::engine
