#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "foundation/QuadraticBezierCurve.h"

namespace tuko {

// The water of one waterway over one model: a curve from the side where the water enters to
// the side where it leaves, in the model's unturned frame. Agents swim along it.
class GameTilePath : public engine::Cloneable<GameTilePath> {
public:
    // Authoring aid: stores the six authored fields.
    void Set(std::int32_t pathIndex, std::int32_t startDirection, std::int32_t targetDirection, float offset,
             float hillHeight, float angle);

    // Rebuilds the curve from the authored fields and the node's scale; runs every frame so
    // edits and scale changes apply at once.
    void CreatePath();

    // World point at t; (0, 0, 0) without a curve. Only the node's world position and the
    // model's turn enter, not the node's own rotation.
    glm::vec3 Evaluate(float t) const;
    // Puts target at Evaluate(t), looking along the curve; leaves it alone without a curve.
    void Evaluate(engine::Node& target, float t) const;

    std::int32_t PathIndex() const { return _pathIndex; }
    std::int32_t StartDirection() const { return _startDirection; }
    std::int32_t TargetDirection() const { return _targetDirection; }
    const glm::quat& Rotation() const { return _rotation; }
    void SetRotation(const glm::quat& rotation) { _rotation = rotation; }
    const std::optional<QuadraticBezierCurve>& Curve() const { return _curve; }

    // Authored fields.
    bool _noPath = false;
    std::int32_t _pathIndex = 0;
    std::int32_t _startDirection = 0;
    std::int32_t _targetDirection = 3;
    float _offset = 0.0f;
    float _hillHeight = 0.0f;
    float _angle = 0.0f;

protected:
    void OnEnable() override;
    void OnUpdate(float deltaTime) override;

private:
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<QuadraticBezierCurve> _curve;
};

// A turn of `degrees` about the vertical axis, clockwise seen from above (+z towards +x).
glm::quat YawRotation(float degrees);

}  // namespace tuko
