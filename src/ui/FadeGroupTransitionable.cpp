/*
 * Connects the fade logic of FadeTransitionable to the alpha of an AlphaGroup on the same node.
 */
#include "ui/FadeGroupTransitionable.h"

#include "engine/canvas/AlphaGroup.h"

namespace tuko {

void FadeGroupTransitionable::OnCloned(const engine::CloneMap& map)
{
    Cloneable::OnCloned(map);
    // Without the mapping, the clone would go on fading the original's group.
    _canvasGroup = map.Map(_canvasGroup);
}

bool FadeGroupTransitionable::TargetOnNode() const { return GetNode().Get<engine::AlphaGroup>() != nullptr; }

void FadeGroupTransitionable::FindTarget() { _canvasGroup = GetNode().Get<engine::AlphaGroup>(); }

// Needs no null check, as Initialize calls it only when HasTarget is true.
float FadeGroupTransitionable::CaptureLook() const { return _canvasGroup->Alpha(); }

float FadeGroupTransitionable::Current() const { return _canvasGroup ? _canvasGroup->Alpha() : 0.0f; }

void FadeGroupTransitionable::Apply(const float& alpha)
{
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(alpha);
    }
}

void FadeGroupTransitionable::SetActive(bool value)
{
    if (!skipSetActive) {
        Cloneable::SetActive(value);
    }
}

}  // namespace tuko
