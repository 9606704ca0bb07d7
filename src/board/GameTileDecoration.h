#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace tuko {

// Root of a decoration model. A model of size k covers model side 0 and the k - 1 sides
// counter-clockwise from it (5, 4, ...); the tile decides where it stands and how it turns.
class GameTileDecoration : public engine::Cloneable<GameTileDecoration> {
public:
    std::int32_t Size() const { return _size; }
    bool LockRotation() const { return _lockRotation; }
    // Euler degrees, applied z, then x, then y.
    const glm::vec3& OverrideRotation() const { return _overrideRotation; }
    bool RandomRotation() const { return _randomRotation; }

    // Editing clamps the size into 1..6.
    void SetSize(std::int32_t size) { _size = std::clamp(size, 1, 6); }
    void SetLockRotation(bool value, const glm::vec3& overrideRotation = glm::vec3(0.0f))
    {
        _lockRotation = value;
        _overrideRotation = overrideRotation;
    }
    void SetRandomRotation(bool value) { _randomRotation = value; }

private:
    std::int32_t _size = 1;
    bool _lockRotation = false;
    glm::vec3 _overrideRotation{0.0f};
    bool _randomRotation = false;
};

}  // namespace tuko
