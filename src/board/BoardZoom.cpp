#include "board/BoardZoom.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {
namespace {

// The island's rim stays this far inside the view's edges (of half the view).
constexpr float kRimInside = 0.94f;
constexpr int kRimPoints = 24;

}  // namespace

void BoardZoom::Start()
{
    Stop();
    engine::IPlatform* platform = _board.fitToCamera ? _board.fitToCamera->platform : nullptr;
    if (!platform) {
        return;
    }
    _wheel = platform->Wheel.Subscribe([this](float notches, glm::vec2) { ZoomNotches(notches); });
    _pointer = platform->Pointer.Subscribe([this](const engine::PointerEvent& e) { OnPointer(e); });
}

void BoardZoom::Stop()
{
    _wheel.Reset();
    _pointer.Reset();
    _touches.clear();
    _pinching = false;
    _factor = 1.0f;
    Apply();
}

float BoardZoom::Limit() const
{
    const engine::Camera* camera = _board.worldCamera;
    if (!camera || !_board.boardCenter || _board.GameTileMap().Empty()) {
        return 1.0f;
    }
    // The circle round the island that holds every tile: it looks the same whichever way the
    // rig has turned, so one limit holds for every heading.
    const glm::vec3 centre = _board.boardCenter->Position();
    float radius = 0.0f;
    float spacing = 0.0f;
    float height = centre.y;
    for (const auto& [cell, tile] : _board.GameTileMap()) {
        const glm::vec3 p = tile->GetNode().Position();
        const float d = glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
        radius = std::max(radius, d);
        height = std::max(height, p.y);
        if (d > 1e-4f) {
            spacing = spacing == 0.0f ? d : std::min(spacing, d);
        }
    }
    radius += spacing > 0.0f ? spacing * 0.6f : 0.5f;
    const glm::vec2 screen(camera->ScreenSize());
    float reach = 0.0f;  // of half the view, at the current zoom
    for (int i = 0; i < kRimPoints; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRimPoints;
        const glm::vec3 rim(centre.x + radius * std::cos(a), height, centre.z + radius * std::sin(a));
        const glm::vec2 s = glm::vec2(camera->WorldToScreenPoint(rim)) / screen * 2.0f - 1.0f;
        reach = std::max({reach, std::abs(s.x), std::abs(s.y)});
    }
    if (reach <= 0.0f) {
        return 1.0f;
    }
    // The view's positions scale with the zoom: what reaches r now reaches r * k / factor at k.
    return std::clamp(kRimInside * _factor / reach, 1.0f, MaxFactor);
}

bool BoardZoom::ZoomBy(float factor)
{
    if (!_board.FullyShown() || !_board.worldCamera || !(factor > 0.0f)) {
        return false;
    }
    _factor = std::clamp(_factor * factor, MinFactor, std::max(1.0f, std::min(Limit(), MaxFactor)));
    Apply();
    return true;
}

void BoardZoom::ZoomNotches(float notches) { ZoomBy(std::pow(NotchStep, notches)); }

void BoardZoom::Apply()
{
    engine::Camera* camera = _board.worldCamera;
    if (!camera) {
        return;
    }
    if (_baseFieldOfView <= 0.0f) {
        _baseFieldOfView = camera->fieldOfView;
    }
    const float half = glm::radians(_baseFieldOfView) * 0.5f;
    camera->fieldOfView = glm::degrees(2.0f * std::atan(std::tan(half) / _factor));
    if (_factor == 1.0f) {
        // Others may set the angle between boards; the next zoom starts from theirs.
        _baseFieldOfView = 0.0f;
    }
}

void BoardZoom::OnPointer(const engine::PointerEvent& e)
{
    if (e.pointerId <= 0) {
        return;  // the mouse zooms with its wheel
    }
    if (e.action == engine::PointerAction::Press) {
        _touches[e.pointerId] = e.position;
    } else if (e.action == engine::PointerAction::Release || e.action == engine::PointerAction::Cancel) {
        _touches.erase(e.pointerId);
    } else if (_touches.contains(e.pointerId)) {
        _touches[e.pointerId] = e.position;
    }
    if (_touches.size() != 2) {
        // The turning view waits until every finger is up.
        _pinching = _pinching && !_touches.empty();
        _pinchDistance = 0.0f;
        return;
    }
    _pinching = true;
    const float distance = glm::distance(_touches.begin()->second, std::next(_touches.begin())->second);
    if (_pinchDistance > 1.0f && distance > 1.0f) {
        ZoomBy(distance / _pinchDistance);
    }
    _pinchDistance = distance;
}

}  // namespace tuko
