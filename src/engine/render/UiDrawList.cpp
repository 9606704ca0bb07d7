/*
 * Appends quads to a canvas's geometry as four vertices and two triangles each.
 */
#include "engine/render/UiDrawList.h"

namespace tuko::engine {

void UiDrawList::AddQuad(const glm::vec3 corners[4], const glm::vec2 uv[4], const glm::vec4& color, const glm::vec4& shape,
                         const std::shared_ptr<Texture>& texture)
{
    // Compares the last batch only, so textures A, B, A make three batches and keep their draw
    // order.
    if (batches.empty() || batches.back().texture != texture) {
        batches.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    }
    // The second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({corners[i], uv[i], color, shape});
    }
    for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        indices.push_back(base + i);
    }
    batches.back().indexCount += 6;
}

}  // namespace tuko::engine
