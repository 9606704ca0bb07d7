#include "content/models/HubMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/DecorationMeshes.h"
#include "engine/render/MeshBuilder.h"

namespace tuko::models {

engine::Mesh HubSceneryMesh(const ThemePalette& palette, const std::vector<std::string>& decorations, float radius, float height)
{
    namespace mb = engine::MeshBuilder;
    const engine::Mesh ground = mb::Hexagon(radius, height, 0.05f, palette.groundTop, palette.groundSide);
    // Up to three of the world's decorations, the biggest ones last in its list, around the middle.
    std::vector<engine::Mesh> pieces;
    const glm::vec3 spots[] = {{-0.3f, 0.0f, 0.15f}, {0.32f, 0.0f, 0.2f}, {0.0f, 0.0f, -0.3f}};
    const std::size_t count = std::min<std::size_t>(3, decorations.size());
    pieces.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        pieces.push_back(DecorationMesh(decorations[decorations.size() - 1 - i], 1, palette));
    }
    std::vector<std::pair<const engine::Mesh*, glm::mat4>> parts{{&ground, glm::mat4(1.0f)}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), spots[i] * radius + glm::vec3(0.0f, height, 0.0f));
        parts.emplace_back(&pieces[i], glm::scale(place, glm::vec3(0.8f)));
    }
    return mb::Merge(parts);
}

}  // namespace tuko::models
