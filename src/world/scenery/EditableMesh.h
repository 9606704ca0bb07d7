#pragma once

#include <memory>
#include <vector>

#include "world/scenery/EditableMeshPainter.h"

namespace tuko {

namespace engine {
class Mesh;
}

// The inputs and output of painting a mesh while authoring; play reads neither.
struct EditableMesh {
    std::shared_ptr<engine::Mesh> _sourceMesh;
    std::shared_ptr<engine::Mesh> _generatedMesh;
    std::vector<const EditableMeshPainter*> _painters;

    const std::shared_ptr<engine::Mesh>& GeneratedMesh() const { return _generatedMesh; }
    const std::vector<const EditableMeshPainter*>& Painters() const { return _painters; }
};

}  // namespace tuko
