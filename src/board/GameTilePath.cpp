#include "board/GameTilePath.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"

namespace tuko {

glm::quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

void GameTilePath::Set(std::int32_t pathIndex, std::int32_t startDirection, std::int32_t targetDirection,
                       float offset, float hillHeight, float angle)
{
    _pathIndex = pathIndex;
    _startDirection = startDirection;
    _targetDirection = targetDirection;
    _offset = offset;
    _hillHeight = hillHeight;
    _angle = angle;
}

void GameTilePath::OnEnable()
{
    RequestUpdate(true);
    CreatePath();
}

void GameTilePath::OnUpdate(float /*deltaTime*/) { CreatePath(); }

void GameTilePath::CreatePath()
{
    if (_noPath) {
        _curve.reset();
        SetEnabled(false);
        return;
    }
    _startDirection = std::clamp(_startDirection, 0, 5);
    _targetDirection = std::clamp(_targetDirection, 0, 5);

    // 0.8660254 is the distance from the centre to a side's middle at outer radius 1.
    const float r = (0.8660254f + _offset) * GetNode().LossyScale().x;
    const glm::vec3 out(0.0f, 0.0f, r);
    const glm::vec3 p0 = YawRotation(60.0f * static_cast<float>(_startDirection)) * out;
    const glm::vec3 p2 = YawRotation(60.0f * static_cast<float>(_targetDirection)) * out;

    const std::int32_t d = _targetDirection - _startDirection;
    glm::vec3 p1;
    if (d == 3) {
        p1 = glm::vec3(0.0f, _hillHeight, 0.0f);
    } else {
        // The ±30° cases are fixed corners, not relative to the start side.
        float a;
        if (d == 5) {
            a = -30.0f;
        } else if (d == 4) {
            a = static_cast<float>(_targetDirection + 1) * 60.0f;
        } else if (d == 1) {
            a = 30.0f;
        } else {
            a = static_cast<float>(_startDirection + 1) * 60.0f;
        }
        p1 = YawRotation(a) * glm::vec3(0.0f, 0.0f, r * _angle) + glm::vec3(0.0f, _hillHeight, 0.0f);
    }
    _curve = QuadraticBezierCurve(p0, p1, p2);
}

glm::vec3 GameTilePath::Evaluate(float t) const
{
    if (!_curve) {
        return glm::vec3(0.0f);
    }
    return GetNode().Position() + _rotation * _curve->Evaluate(t);
}

void GameTilePath::Evaluate(engine::Node& target, float t) const
{
    if (!_curve) {
        return;
    }
    target.SetPosition(Evaluate(t));
    const glm::vec3 heading = _curve->EvaluateDerivative(t);
    glm::quat look(1.0f, 0.0f, 0.0f, 0.0f);
    if (glm::dot(heading, heading) > 1e-12f) {
        look = glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    target.SetRotation(_rotation * look);
}

}  // namespace tuko
