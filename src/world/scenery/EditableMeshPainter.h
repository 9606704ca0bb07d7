#pragma once

#include <glm/vec4.hpp>

namespace tuko {

// The colour one painter puts on a mesh while authoring.
struct EditableMeshPainter {
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};

    const glm::vec4& Color() const { return _color; }
};

}  // namespace tuko
