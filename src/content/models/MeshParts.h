#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace tuko::models {

// Collects placed pieces and merges them into one mesh (one draw per model).
class MeshParts {
public:
    MeshParts& Add(engine::Mesh mesh, const glm::mat4& placement = glm::mat4(1.0f))
    {
        _meshes.push_back(std::move(mesh));
        _placements.push_back(placement);
        return *this;
    }
    MeshParts& Add(const MeshParts& other, const glm::mat4& placement)
    {
        for (std::size_t i = 0; i < other._meshes.size(); ++i) {
            Add(other._meshes[i], placement * other._placements[i]);
        }
        return *this;
    }
    bool Empty() const { return _meshes.empty(); }
    engine::Mesh Build() const
    {
        std::vector<std::pair<const engine::Mesh*, glm::mat4>> list;
        for (std::size_t i = 0; i < _meshes.size(); ++i) {
            list.emplace_back(&_meshes[i], _placements[i]);
        }
        engine::Mesh mesh = engine::MeshBuilder::Merge(list);
        mesh.MarkChanged();
        return mesh;
    }

private:
    std::vector<engine::Mesh> _meshes;
    std::vector<glm::mat4> _placements;
};

// A colour written as 0xRRGGBB, opaque.
inline glm::vec4 Hex(unsigned hex)
{
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1.0f};
}

// The colour darkened (f < 1) or lightened, alpha kept.
inline glm::vec4 Shade(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Placed at p, rolled about z, then scaled.
inline glm::mat4 Tilt(glm::vec3 p, float rollDegrees, glm::vec3 scale = glm::vec3(1.0f))
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

// Placed at `at`, turned by yaw (y), roll (z) and pitch (x) in that order, then scaled.
inline glm::mat4 Place(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f), float yaw = 0.0f, float roll = 0.0f, float pitch = 0.0f)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(roll), glm::vec3(0, 0, 1));
    m = glm::rotate(m, glm::radians(pitch), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}

inline glm::mat4 At(glm::vec3 p, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f))
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

// Direction of a tile side in the model frame (side 0 is +z, clockwise seen from above).
inline glm::vec3 SideDirection(float side)
{
    const float a = glm::radians(60.0f * side);
    return {std::sin(a), 0.0f, std::cos(a)};
}

}  // namespace tuko::models
