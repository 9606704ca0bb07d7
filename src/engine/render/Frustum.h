#pragma once

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace tuko::engine {

// The six planes of a view-projection (OpenGL clip conventions), normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];

    static Frustum FromMatrix(const glm::mat4& viewProjection)
    {
        Frustum f;
        const glm::mat4& m = viewProjection;
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        f.planes[0] = r3 + r0;
        f.planes[1] = r3 - r0;
        f.planes[2] = r3 + r1;
        f.planes[3] = r3 - r1;
        f.planes[4] = r3 + r2;
        f.planes[5] = r3 - r2;
        for (auto& p : f.planes) {
            p /= glm::length(glm::vec3(p));
        }
        return f;
    }

    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const
    {
        if (b.Empty()) {
            return false;
        }
        const glm::vec3 c = b.Center();
        const glm::vec3 e = b.Extents();
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, c) + p.w < -glm::dot(glm::abs(n), e)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace tuko::engine
