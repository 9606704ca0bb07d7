/*
 * Connects the fade logic of FadeTransitionable to the alpha of a Graphic on the same node, and
 * switches that graphic on and off with the effect.
 */
#include "ui/FadeRendererTransitionable.h"

#include "engine/canvas/Graphic.h"

namespace tuko {

void FadeRendererTransitionable::OnCloned(const engine::CloneMap& map)
{
    Cloneable::OnCloned(map);
    // Without the mapping, the clone would fade and switch off the original's graphic.
    _canvasRenderer = map.Map(_canvasRenderer);
}

bool FadeRendererTransitionable::TargetOnNode() const { return GetNode().Get<engine::Graphic>() != nullptr; }

void FadeRendererTransitionable::FindTarget() { _canvasRenderer = GetNode().Get<engine::Graphic>(); }

// Initialize asks HasTarget first, so the pointer is set here.
float FadeRendererTransitionable::CaptureLook() const { return _canvasRenderer->Alpha(); }

float FadeRendererTransitionable::Current() const { return _canvasRenderer ? _canvasRenderer->Alpha() : 0.0f; }

void FadeRendererTransitionable::Apply(const float& alpha)
{
    if (_canvasRenderer) {
        _canvasRenderer->SetAlpha(alpha);
    }
}

void FadeRendererTransitionable::SetActive(bool value)
{
    Cloneable::SetActive(value);
    if (_canvasRenderer) {
        _canvasRenderer->SetEnabled(value);
    }
}

}  // namespace tuko
