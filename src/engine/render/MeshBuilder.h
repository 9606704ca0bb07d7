#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace tuko::engine {

// Procedural art. Every mesh comes out with normals, per-vertex colours and uvs, front faces
// wound clockwise as seen from outside (our left-handed convention). Flat-shaded pieces (the
// stylized look) have one normal per face; round ones (spheres, tubes, lathes) are smooth.
namespace MeshBuilder {

Mesh Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));
// A prism standing on y = 0 with `sides` corners on a circle of `radius`, the first corner
// on +x. The top edge is rounded off by `bevel` (0 for a sharp edge).
Mesh Prism(int sides, float radius, float height, float bevel = 0.0f, const glm::vec4& color = glm::vec4(1.0f),
           const glm::vec4& sideColor = glm::vec4(-1.0f));
// Flat-topped hexagon (corners at 0°, 60°, ...; flat edges face ±z), as our board cells.
Mesh Hexagon(float radius, float height, float bevel = 0.0f, const glm::vec4& topColor = glm::vec4(1.0f),
             const glm::vec4& sideColor = glm::vec4(-1.0f));
// A 2D outline in the x/z plane (any winding, may be concave, no holes) pulled up to height.
Mesh Extrude(const std::vector<glm::vec2>& outline, float height, float bevel = 0.0f, const glm::vec4& color = glm::vec4(1.0f));
// A round tube through points; radius per point or one radius for all.
Mesh Tube(const std::vector<glm::vec3>& points, float radius, int sides = 8, const glm::vec4& color = glm::vec4(1.0f),
          bool capped = true, const std::vector<float>& radii = {});
// A flat strip through points, its width across `up` x tangent, visible from both sides.
Mesh Ribbon(const std::vector<glm::vec3>& points, float width, const glm::vec3& up = {0, 1, 0},
            const glm::vec4& color = glm::vec4(1.0f));
// Profile points (radius, height) turned about the y axis.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments = 16, const glm::vec4& color = glm::vec4(1.0f), bool flat = false);
Mesh Icosphere(float radius, int subdivisions = 1, const glm::vec4& color = glm::vec4(1.0f), bool flat = false);
// A flat grid on y = 0, centred at the origin, facing up.
Mesh Grid(const glm::vec2& size, int cells, const glm::vec4& color = glm::vec4(1.0f));

// One mesh from many, each placed by its matrix (normals follow; colours are kept).
Mesh Merge(const std::vector<std::pair<const Mesh*, glm::mat4>>& parts);
void Transform(Mesh& mesh, const glm::mat4& matrix);
// Splits shared vertices so every triangle gets its own face normal.
void MakeFlat(Mesh& mesh);
void Colorize(Mesh& mesh, const glm::vec4& color);
// Darkens vertices towards the bottom of the mesh: a cheap painted occlusion that suits the look.
void ShadeByHeight(Mesh& mesh, float bottomFactor = 0.75f);

// Ear-clipping triangulation of a simple polygon; indices into the outline, or empty.
std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& polygon);

}  // namespace MeshBuilder
}  // namespace tuko::engine
