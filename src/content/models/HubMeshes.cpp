/*
 * Builds the two hub models by placing hexagons and size 1 decorations with matrices and merging
 * them into one mesh. Both functions finish filling a vector of source meshes before they take
 * pointers into it, since a vector that grew afterwards would leave those pointers dangling.
 * Decorations are taken from the end of the list backwards, and a short or empty list leaves the
 * remaining places bare.
 */
#include "content/models/HubMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/DecorationMeshes.h"
#include "engine/render/MeshBuilder.h"
#include "foundation/HexLayout.h"

namespace tuko::models {

engine::Mesh HubSceneryMesh(const ThemePalette& palette, const std::vector<std::string>& decorations, float radius, float height)
{
    namespace mb = engine::MeshBuilder;
    const engine::Mesh ground = mb::Hexagon(radius, height, 0.05f, palette.groundTop, palette.groundSide);
    // Up to three of the world's decorations, the biggest ones last in its list, around the middle.
    std::vector<engine::Mesh> pieces;
    // Offsets for a radius of 1, multiplied by the real one below: with radius 2 the first piece
    // stands at x = -0.6, z = 0.3. The 0.8 scale of the pieces does not follow the radius.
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

engine::Mesh HubIslandMesh(const ThemePalette& palette, const std::vector<std::string>& decorations, float radius, float height)
{
    namespace mb = engine::MeshBuilder;
    // The ring's outer corners reach sqrt(3) + 1 small radii from the middle.
    const float small = radius / (HexLayout::RowStep + 1.0f);
    // This list and ringHeights share an index, and dressed below picks from both, so their orders
    // must change together.
    const HexCoordinates ring[] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
    // Gently uneven ground, the same on every run.
    const float ringHeights[] = {0.62f, 0.74f, 0.58f, 0.7f, 0.66f, 0.78f};
    std::vector<engine::Mesh> hexes;
    hexes.reserve(7);
    hexes.push_back(mb::Hexagon(small * 0.98f, height, 0.04f, palette.groundTop, palette.groundSide));
    for (int i = 0; i < 6; ++i) {
        hexes.push_back(mb::Hexagon(small * 0.98f, height * ringHeights[i], 0.04f, i % 2 ? palette.groundAlt : palette.groundTop, palette.groundSide));
    }
    std::vector<std::pair<const engine::Mesh*, glm::mat4>> parts{{&hexes[0], glm::mat4(1.0f)}};
    for (int i = 0; i < 6; ++i) {
        parts.emplace_back(&hexes[static_cast<std::size_t>(i) + 1], glm::translate(glm::mat4(1.0f), HexLayout::World(ring[i], small)));
    }
    // The world's own decorations on four of the ring's hexes, the big ones at the back.
    std::vector<engine::Mesh> pieces;
    // Indices into ring, used in this order: of six decorations, number 5 goes to ring[1], 4 to
    // ring[2], 3 to ring[5] and 2 to ring[3].
    const int dressed[] = {1, 2, 5, 3};
    const std::size_t count = std::min<std::size_t>(4, decorations.size());
    pieces.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        pieces.push_back(DecorationMesh(decorations[decorations.size() - 1 - i], 1, palette));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int at = dressed[i];
        const glm::vec3 spot = HexLayout::World(ring[at], small) + glm::vec3(0.0f, height * ringHeights[at], 0.0f);
        parts.emplace_back(&pieces[i], glm::scale(glm::translate(glm::mat4(1.0f), spot), glm::vec3(small * 1.35f)));
    }
    return mb::Merge(parts);
}

}  // namespace tuko::models
