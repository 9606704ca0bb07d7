#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace tuko::engine {

class Texture;
class Node;

// How the interface shader fills a vertex's quad.
enum class UiFill : std::uint8_t { Solid = 0, Texture = 1, Glyph = 2, RoundedRect = 3 };

struct UiVertex {
    glm::vec3 position;  // screen pixels (y up) for overlays, world units for world canvases
    glm::vec2 uv;        // texture coordinate, or the offset from the quad's centre for rounded rects
    glm::vec4 color;
    glm::vec4 shape;     // rounded rect: half width, half height, corner radius; w = fill
};

// Interface geometry of one canvas, in draw order. A batch ends when the texture changes.
struct UiDrawList {
    struct Batch {
        std::shared_ptr<Texture> texture;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uv[4], const glm::vec4& color, const glm::vec4& shape,
                 const std::shared_ptr<Texture>& texture);
};

}  // namespace tuko::engine
