/*
 * Builds the outline from a single bar mesh, merged six times under matrices 60 degrees apart.
 */
#include "content/models/MarkerMeshes.h"

#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "foundation/HexLayout.h"

namespace tuko::models {

engine::Mesh TileOutlineMesh(float reach, float width, float height)
{
    // Reach 1 puts the bars' middle lines on the tile's edge. With reach 1.1 and width 0.1 each
    // bar is 1.1 + 0.06 = 1.16 long.
    const float apothem = HexLayout::Apothem * reach;
    // An edge is as long as the radius; bars a little longer close the corners.
    const float length = apothem / HexLayout::Apothem + width * 0.6f;
    const engine::Mesh bar = engine::MeshBuilder::Box({length, height, width}, glm::vec4(1.0f));
    std::vector<std::pair<const engine::Mesh*, glm::mat4>> parts;
    for (int k = 0; k < 6; ++k) {
        // Turning before moving pushes the bar out along its own turned z axis; the other way
        // round, all six would cross at one spot.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * static_cast<float>(k)), glm::vec3(0, 1, 0));
        m = glm::translate(m, glm::vec3(0.0f, 0.0f, apothem));
        parts.emplace_back(&bar, m);
    }
    return engine::MeshBuilder::Merge(parts);
}

}  // namespace tuko::models
