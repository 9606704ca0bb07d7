/*
 * Moves a creature along a curve and fades it out, as two separate activities. SetPath picks the
 * curve, height and speed and resets the progress; each UpdateAgent call places the node and then
 * advances, until progress reaches 1 and either PathComplete is raised or the curve restarts. A
 * fade runs on the component's own OnUpdate instead, which FadeOut requests and the end of the
 * fade releases. Settings may be null, and the code falls back to fixed values then.
 */
#include "world/agents/WorldAgent.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentSettings.h"
#include "world/scenery/SceneryRandom.h"

namespace tuko {

namespace {

// The rotation that turns +z (where the creature models face) along a heading, staying
// upright; none for a heading of zero length.
bool LookAlong(const glm::vec3& heading, glm::quat& rotation)
{
    const float length = glm::length(heading);
    // Leaves rotation untouched when returning false, so Place keeps the node's previous facing.
    if (length < 1e-6f) {
        return false;
    }
    const glm::vec3 forward = heading / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        up = glm::vec3(0.0f, 0.0f, 1.0f);  // straight up or down: any roll will do
        right = glm::cross(up, forward);
    }
    right = glm::normalize(right);
    up = glm::cross(forward, right);
    rotation = glm::quat_cast(glm::mat3(right, up, forward));
    return true;
}

}  // namespace

// Trip state, fade and PathComplete handlers start afresh in a copy; the renderer pointer still
// names the source's until OnCloned maps it.
WorldAgent::WorldAgent(const WorldAgent& other)
    : Cloneable(other), _settings(other._settings), _renderer(other._renderer), _loop(other._loop)
{
}

WorldAgentType WorldAgent::Type() const { return _settings ? _settings->Type() : WorldAgentType::Flying; }

void WorldAgent::OnCloned(const engine::CloneMap& map) { _renderer = map.Map(_renderer); }

void WorldAgent::OnCreate()
{
    _alphaId = engine::PropertyToId("Opacity1");
    // Looked up before SetEnabled(false) below, which could hide nothing without a renderer.
    if (!_renderer) {
        _renderer = GetNode().GetInChildren<engine::MeshRenderer>(true);
    }
    // Out of sight until the controller sends it off.
    SetEnabled(false);
}

void WorldAgent::OnDestroy()
{
    // A creature destroyed with its board must not be sent off again.
    if (WorldAgentController* controller = WorldAgentController::Instance()) {
        controller->DeregisterAgent(*this);
    }
}

void WorldAgent::SetEnabled(bool value)
{
    _enabled = value;
    if (_renderer) {
        _renderer->SetEnabled(value);
    }
}

const ISpline& WorldAgent::Curve() const
{
    if (_smoothRoute) {
        return _route;
    }
    return _arc;
}

void WorldAgent::SetPath(const std::vector<glm::vec3>& points, bool preview)
{
    _currentPath.assign(points.begin(), points.end());
    const WorldAgentType type = Type();
    RandomSource& random = SceneryRandom();
    // Flyers and creatures without settings ride at a fixed 1; the others draw a random height.
    _currentHeight = type == WorldAgentType::Flying || !_settings ? 1.0f : _settings->Height().Evaluate(static_cast<float>(random.NextDouble()));
    if (_settings) {
        _currentSpeed = preview ? _settings->Speed().Min() : _settings->Speed().Evaluate(static_cast<float>(random.NextDouble()));
    }
    _pathProgression = 0.0f;

    _smoothRoute = type == WorldAgentType::Waterbound || preview;
    const std::size_t minimum = _smoothRoute ? 4 : 2;
    if (_currentPath.size() < minimum) {
        // Progress is set to 1 before the event, so UpdateAgent ignores this trip. PathComplete
        // fires inside this call, so the caller must enable the agent and start listening
        // beforehand, as EnableAgent does.
        _pathProgression = 1.0f;
        PathComplete.Raise(*this);
        return;
    }
    // With 8 points the drawn speed is used as is; 16 halve it and 4 double it.
    if (_smoothRoute) {
        // Longer routes take proportionally longer, at the same pace along the water.
        _currentSpeed = _currentSpeed * 8.0f / static_cast<float>(_currentPath.size());
        _route.Rebuild(_currentPath, 0.5f);
    } else {
        // An arc bending towards the middle of the board.
        _arc = QuadraticBezierCurve(_currentPath[0], glm::vec3(0.0f), _currentPath[1]);
    }
    Place();
}

void WorldAgent::ReservePath(std::size_t points)
{
    _currentPath.reserve(points);
    _route.Reserve(points);
}

void WorldAgent::Place()
{
    const ISpline& curve = Curve();
    engine::Node& node = GetNode();
    node.SetLocalPosition(curve.Evaluate(_pathProgression) + glm::vec3(0.0f, _currentHeight, 0.0f));
    glm::quat rotation;
    if (LookAlong(curve.EvaluateDerivative(_pathProgression), rotation)) {
        node.SetLocalRotation(rotation);
    }
}

void WorldAgent::UpdateAgent()
{
    if (!_enabled || _pathProgression >= 1.0f) {
        return;
    }
    // Placing comes before advancing, so the step that passes 1 ends the trip without moving the
    // node to the curve's end.
    Place();
    _pathProgression += _currentSpeed * Loop().GetClock().DeltaTime();
    if (_pathProgression >= 1.0f) {
        if (_loop) {
            // The overshoot carries over, so 1.03 restarts at 0.03 and the loop keeps its pace.
            _pathProgression = std::fmod(_pathProgression, 1.0f);
        } else {
            PathComplete.Raise(*this);
        }
    }
}

void WorldAgent::FadeOut()
{
    if (_renderer && _settings && _settings->FadeMaterial()) {
        _renderer->SetSharedMaterial(_settings->FadeMaterial());
    }
    _fadeTime = 0.0f;
    SetOpacity(1.0f);
    RequestUpdate(true);
}

void WorldAgent::OnUpdate(float deltaTime)
{
    if (_fadeTime < 0.0f) {
        RequestUpdate(false);
        return;
    }
    _fadeTime += deltaTime;
    const float duration = _settings ? _settings->FadeDuration() : 0.0f;
    // Tested before the division below, so a zero duration, as without settings, ends the fade on
    // the first update.
    if (_fadeTime >= duration) {
        SetOpacity(0.0f);
        _fadeTime = -1.0f;
        RequestUpdate(false);
        return;
    }
    SetOpacity(1.0f - _fadeTime / duration);
}

void WorldAgent::SetOpacity(float opacity)
{
    if (_renderer) {
        _renderer->EditPropertyBlock().SetFloat(_alphaId, opacity);
    }
}

}  // namespace tuko
