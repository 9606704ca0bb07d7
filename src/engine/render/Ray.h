#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace tuko::engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane through `point` with unit `normal`.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // signed distance of the origin along -normal

    static Plane FromPoint(const glm::vec3& normal, const glm::vec3& point) { return {normal, -glm::dot(normal, point)}; }
    float SignedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }

    // Distance along the ray to the plane; nothing when the ray runs parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const
    {
        const float denom = glm::dot(ray.direction, normal);
        if (std::abs(denom) < 1e-6f) {
            return std::nullopt;
        }
        const float t = -(glm::dot(ray.origin, normal) + distance) / denom;
        if (t < 0.0f) {
            return std::nullopt;
        }
        return t;
    }
};

}  // namespace tuko::engine
