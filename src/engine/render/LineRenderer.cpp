/*
 * Turns a list of points into a strip of quads and keeps the component listed in the scene's
 * RenderRegistry while it is enabled. BuildMesh rewrites one member mesh in place and returns a
 * reference to it, so a strip built for one camera is overwritten by the next call and must be
 * used before then.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

void LineRenderer::OnEnable() { GetScene().Service<RenderRegistry>().lines.Add(this); }
void LineRenderer::OnDisable() { GetScene().Service<RenderRegistry>().lines.Remove(this); }

const Mesh& LineRenderer::BuildMesh(const glm::vec3& viewPosition)
{
    _mesh.positions.clear();
    _mesh.normals.clear();
    _mesh.colors.clear();
    _mesh.uvs.clear();
    _mesh.indices.clear();
    // All points are brought to world space first, because widths, lengths and viewPosition are
    // measured there.
    std::vector<glm::vec3> points;
    points.reserve(positions.size() + 1);
    const glm::mat4& world = GetNode().WorldMatrix();
    for (const glm::vec3& p : positions) {
        points.push_back(useWorldSpace ? p : glm::vec3(world * glm::vec4(p, 1.0f)));
    }
    // The first point is repeated to close the loop; with two points that would only retrace the
    // same segment.
    if (loop && points.size() > 2) {
        points.push_back(points.front());
    }
    const std::size_t n = points.size();
    // A single point has no direction, so the cleared mesh is returned, marked so that an earlier
    // strip does not linger.
    if (n < 2) {
        _mesh.MarkChanged();
        return _mesh;
    }
    float total = 0.0f;
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        total += glm::length(points[i] - points[i - 1]);
        along[i] = total;
    }
    const glm::vec3 flatNormal = alignment == LineAlignment::TransformZ ? GetNode().Forward() : glm::vec3(0, 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 prev = points[i > 0 ? i - 1 : i];
        const glm::vec3 next = points[i + 1 < n ? i + 1 : i];
        // The direction runs between both neighbours, which makes adjoining quads share one
        // slanted edge at a bend. Coincident neighbours give no direction and fall back to X.
        glm::vec3 tangent = next - prev;
        if (glm::dot(tangent, tangent) < 1e-12f) {
            tangent = glm::vec3(1, 0, 0);
        }
        tangent = glm::normalize(tangent);
        const glm::vec3 facing = alignment == LineAlignment::View ? glm::normalize(viewPosition - points[i]) : flatNormal;
        glm::vec3 side = glm::cross(facing, tangent);
        if (glm::dot(side, side) < 1e-12f) {
            side = glm::vec3(0, 0, 1);
        }
        side = glm::normalize(side);
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        // Width follows distance, not point number: 0.2 to 0.4 at t = 0.5 gives half = 0.15.
        const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        const glm::vec4 color = glm::mix(startColor, endColor, t);
        _mesh.positions.push_back(points[i] - side * half);
        _mesh.positions.push_back(points[i] + side * half);
        _mesh.normals.insert(_mesh.normals.end(), 2, facing);
        _mesh.colors.insert(_mesh.colors.end(), 2, color);
        _mesh.uvs.push_back({along[i], 0.0f});
        _mesh.uvs.push_back({along[i], 1.0f});
        if (i + 1 < n) {
            const auto b = static_cast<std::uint32_t>(i * 2);
            for (const std::uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) {
                _mesh.indices.push_back(b + k);
            }
        }
    }
    _mesh.MarkChanged();
    return _mesh;
}

}  // namespace tuko::engine
