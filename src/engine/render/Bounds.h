/*
 * Grows a box from points or other boxes, starting inverted (min above max) so that the first
 * point sets both corners.
 */
#pragma once

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace tuko::engine {

// Axis-aligned box; an empty box holds no point yet.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool Empty() const { return min.x > max.x; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b)
    {
        // An empty box's corners are the float limits and would stretch this box to the full
        // range.
        if (!b.Empty()) {
            Encapsulate(b.min);
            Encapsulate(b.max);
        }
    }
    // The box around this box after the transform.
    Bounds Transformed(const glm::mat4& m) const
    {
        if (Empty()) {
            return {};
        }
        const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
        const glm::vec3 e = Extents();
        const glm::mat3 a(m);
        // Absolute columns add up each axis's reach: a quarter turn about z takes extents (2, 1,
        // 0) to (1, 2, 0). The w result is dropped, so m must be affine.
        const glm::vec3 r = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
        return {c - r, c + r};
    }
};

}  // namespace tuko::engine
