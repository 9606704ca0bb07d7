#include "board/TileAgent.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "board/GameTilePath.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"

namespace tuko {

namespace {

// The turn that looks along heading with world up as up; none for a zero heading.
glm::quat LookAlong(const glm::vec3& heading)
{
    if (glm::dot(heading, heading) <= 1e-12f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Linear blend of two turns, the short way round, normalized.
glm::quat Blend(const glm::quat& from, glm::quat to, float fraction)
{
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - fraction) + to * fraction);
}

}  // namespace

TileAgent::TileAgent(const TileAgent& other)
    : Cloneable<TileAgent>(other), partikkelSistum(other.partikkelSistum), _settings(other._settings),
      _renderer(other._renderer)
{
}

void TileAgent::OnCloned(const engine::CloneMap& map)
{
    _renderer = map.Map(_renderer);
    partikkelSistum = map.Map(partikkelSistum);
}

void TileAgent::OnCreate()
{
    if (!_renderer) {
        _renderer = GetNode().GetInChildren<engine::MeshRenderer>(true);
    }
    if (!partikkelSistum) {
        partikkelSistum = GetNode().GetInChildren<engine::ParticleSystem>(true);
    }
    if (partikkelSistum) {
        partikkelSistum->playOnAwake = false;
        partikkelSistum->Stop(true);
    }
    _opacityId = engine::ShaderIds::Opacity;
    if (_renderer) {
        _ownMaterial = _renderer->SharedMaterial();
        _renderer->SetEnabled(false);
    }
    // Room for the longest route, so route changes never allocate mid-game.
    _currentPath.reserve(64);
}

float TileAgent::Opacity() const
{
    return _renderer ? _renderer->PropertyBlock().GetFloat(_opacityId, 1.0f) : 1.0f;
}

void TileAgent::SetActive(bool value)
{
    _isActive = value;
    if (_renderer) {
        _renderer->SetEnabled(false);
    }
    SetOpacity(0.0f);
    if (!value) {
        StopTrail();
    }
    _currentPath.clear();
    _currentPathIndex = 0;
    _tileProgress = 0.0f;
    if (_isResetting) {
        _fade = Fade::None;
        _isResetting = false;
    }
}

void TileAgent::AssignRoute(std::span<GameTilePath* const> route)
{
    if (route.size() > 1) {
        _currentPath.assign(route.begin(), route.end());
    } else {
        _currentPath.clear();
    }
}

bool TileAgent::SwumStretchDiffers(std::span<GameTilePath* const> route) const
{
    const auto swum = static_cast<std::size_t>(_currentPathIndex) + 1;
    if (route.size() < swum || _currentPath.size() < swum) {
        return true;
    }
    return !std::equal(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(swum), _currentPath.begin());
}

void TileAgent::SetPath(std::span<GameTilePath* const> route)
{
    if (_isResetting) {
        // The reset under way starts over on the new route.
        AssignRoute(route);
        return;
    }
    if (_currentPath.empty()) {
        _blockMovement = true;
        AssignRoute(route);
        StartReset(false);
        return;
    }
    if (SwumStretchDiffers(route)) {
        _blockMovement = true;
        AssignRoute(route);
        StartReset(true);
        return;
    }
    // Only what lies ahead changed: swim on. Without a route the creature stops where it is.
    AssignRoute(route);
}

bool TileAgent::OnLastPiece() const
{
    return static_cast<std::size_t>(_currentPathIndex) + 1 == _currentPath.size();
}

void TileAgent::UpdateAgent(float deltaTime, float pace)
{
    if (!_isActive || _blockMovement || static_cast<std::size_t>(_currentPathIndex) >= _currentPath.size()) {
        return;
    }
    // Standing at the end waits for the fade-out under way. With none under way (it arrived
    // while still fading in) it goes on below and starts one, rather than stand there for good.
    if (_tileProgress >= 1.0f && _isResetting) {
        return;
    }
    _tileProgress += deltaTime * _settings.Speed() * pace;
    while (_tileProgress >= 1.0f && !OnLastPiece()) {
        _tileProgress -= 1.0f;
        ++_currentPathIndex;
        MoveToNextPiece();
    }
    if (OnLastPiece()) {
        _tileProgress = std::min(_tileProgress, 1.0f);
        if (!_isResetting && _tileProgress > 1.0f - _settings.FadeDistance()) {
            // Fades out while it swims the last bit, then starts over.
            StartReset(true);
        }
    }
    Place(deltaTime);
}

void TileAgent::MoveToNextPiece()
{
    // Pieces are authored in their models' own direction; the creature runs a piece backwards
    // when its start is not where the creature came out of the last one.
    const GameTilePath& previous = *_currentPath[static_cast<std::size_t>(_currentPathIndex) - 1];
    const GameTilePath& next = *_currentPath[static_cast<std::size_t>(_currentPathIndex)];
    const glm::vec3 a = previous.Evaluate(_flip ? 0.0f : 1.0f);
    const glm::vec3 b = next.Evaluate(0.0f);
    // Measured in the island's own units: the board is drawn scaled down, and a sharp turn's
    // two ends lie closer than half a unit once scaled, which would read as "no flip".
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float scale = GetNode().LossyScale().x;
    _flip = dx * dx + dz * dz > 0.5f * scale * scale;
}

void TileAgent::Place(float deltaTime)
{
    const GameTilePath& piece = *_currentPath[static_cast<std::size_t>(_currentPathIndex)];
    if (!piece.Curve()) {
        return;
    }
    const float u = _flip ? 1.0f - _tileProgress : _tileProgress;
    engine::Node& node = GetNode();
    node.SetPosition(piece.Evaluate(u));
    glm::vec3 heading = piece.Curve()->EvaluateDerivative(u);
    if (_flip) {
        heading = -heading;
    }
    const glm::quat target = piece.Rotation() * LookAlong(heading);
    const float fraction = std::min(1.0f, _settings.RotationEase() * deltaTime);
    node.SetLocalRotation(Blend(node.LocalRotation(), target, fraction));
}

// --- the reset ---

void TileAgent::StartReset(bool fadeOut)
{
    _isResetting = true;
    if (fadeOut) {
        if (_currentPath.empty()) {
            StopTrail();
        }
        if (BeginFade(Fade::Out)) {
            return;
        }
    }
    AfterFadeOut();
}

void TileAgent::AfterFadeOut()
{
    _blockMovement = false;
    if (!_currentPath.empty()) {
        _currentPathIndex = 0;
        _tileProgress = StartProgress;
        _currentPath.front()->Evaluate(GetNode(), StartProgress);
        StartTrail();
        // It swims already while it fades in.
        if (BeginFade(Fade::In)) {
            return;
        }
    }
    _isResetting = false;
}

void TileAgent::UpdateReset(float deltaTime, float pace)
{
    if (_fade == Fade::None || _fadeBegunInFrame == Loop().GetClock().FrameCount()) {
        return;
    }
    _fadeElapsed += deltaTime;
    const Fade fade = _fade;
    if (ContinueFade(pace)) {
        return;
    }
    if (fade == Fade::Out) {
        AfterFadeOut();
    } else {
        _isResetting = false;
    }
}

bool TileAgent::BeginFade(Fade fade)
{
    if (_renderer) {
        _renderer->SetEnabled(true);
        if (_settings.FadeMaterial()) {
            _renderer->SetSharedMaterial(_settings.FadeMaterial());
        }
    }
    _fade = fade;
    _fadeElapsed = 0.0f;
    _fadeBegunInFrame = Loop().GetClock().FrameCount();
    // The pace only shortens a fade; at its first frame the opacity is the same at any pace.
    return ContinueFade(1.0f);
}

bool TileAgent::ContinueFade(float pace)
{
    const float duration = _settings.FadeDuration();
    if (_fadeElapsed < duration / pace) {
        const float share = _fadeElapsed * pace / duration;
        SetOpacity(_fade == Fade::In ? share : 1.0f - share);
        return true;
    }
    if (_renderer) {
        if (_fade == Fade::Out) {
            _renderer->SetEnabled(false);
        } else {
            _renderer->ClearPropertyBlock();
            _renderer->SetSharedMaterial(_ownMaterial);
        }
    }
    _fade = Fade::None;
    return false;
}

void TileAgent::SetOpacity(float opacity)
{
    if (_renderer) {
        _renderer->EditPropertyBlock().SetFloat(_opacityId, opacity);
    }
}

void TileAgent::StartTrail()
{
    if (partikkelSistum && !partikkelSistum->IsPlaying()) {
        partikkelSistum->Play();
    }
}

void TileAgent::StopTrail()
{
    if (partikkelSistum && partikkelSistum->IsPlaying()) {
        partikkelSistum->Stop();
    }
}

}  // namespace tuko
