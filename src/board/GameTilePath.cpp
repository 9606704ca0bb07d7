/*
 * Keeps a water curve built from the authored fields and turns positions along it into world
 * poses. CreatePath runs on enable and again at each update; both Evaluate calls read the last
 * curve it built and add the model's turn themselves.
 */
#include "board/GameTilePath.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "content/models/WaterPieceCurve.h"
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
    // Dropping the curve makes both Evaluate calls fall back to their results without one.
    if (_noPath) {
        _curve.reset();
        SetEnabled(false);
        return;
    }
    // The clamp is written back, so an authored side of 7 stays 5 from here on.
    _startDirection = std::clamp(_startDirection, 0, 5);
    _targetDirection = std::clamp(_targetDirection, 0, 5);

    _curve = WaterPieceCurve(_startDirection, _targetDirection, _offset, _hillHeight, _angle, GetNode().LossyScale().x);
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
    // A near-zero derivative has no direction to normalise, so the target then takes the model's
    // turn alone.
    if (glm::dot(heading, heading) > 1e-12f) {
        look = glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    target.SetRotation(_rotation * look);
}

}  // namespace tuko
