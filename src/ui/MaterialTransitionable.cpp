#include "ui/MaterialTransitionable.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko {
namespace {

const MaterialTransitionableSettings kDefaults;

}  // namespace

void MaterialTransitionable::OnCloned(const engine::CloneMap& map)
{
    TransitionableEffector::OnCloned(map);
    _renderer = map.Map(_renderer);
}

bool MaterialTransitionable::CanInitialize() const
{
    const auto* renderer = GetNode().Get<engine::MeshRenderer>();
    return settings && renderer && renderer->SharedMaterial();
}

void MaterialTransitionable::Initialize()
{
    _renderer = GetNode().Get<engine::MeshRenderer>();
    if (_renderer && _renderer->SharedMaterial()) {
        _initialColor = _renderer->SharedMaterial()->color;
    }
    TransitionableEffector::Initialize();
    SetColor(Transparent());
}

void MaterialTransitionable::SetColor(const glm::vec4& color)
{
    if (_renderer && _renderer->SharedMaterial()) {
        _renderer->GetMaterial().color = color;
    }
}

void MaterialTransitionable::FadeTo(const glm::vec4& color, float delay)
{
    const MaterialTransitionableSettings& s = settings ? *settings : kDefaults;
    if (!_renderer || !_renderer->SharedMaterial()) {
        FinishTransition();  // nothing to fade
        return;
    }
    engine::MeshRenderer* renderer = _renderer;
    engine::TweensOf(GetNode())
        .To([renderer] { return renderer->GetMaterial().color; },
            [renderer](const glm::vec4& c) { renderer->GetMaterial().color = c; }, color, s.duration)
        .SetTarget(renderer)
        .SetLink(GetNode())
        .SetDelay(std::max(0.0f, delay))
        .OnComplete([this] { FinishTransition(); });
}

void MaterialTransitionable::OnShowStarted()
{
    TransitionableEffector::OnShowStarted();
    SetColor(Transparent());
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(_initialColor, orderDelay * static_cast<float>(ShowOrder()));
}

void MaterialTransitionable::OnHideStarted()
{
    EnsureInitialized();
    SetColor(_initialColor);
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(Transparent(), orderDelay * static_cast<float>(HideOrder()));
}

void MaterialTransitionable::OnShowInstant()
{
    TransitionableEffector::OnShowInstant();
    SetColor(_initialColor);
}

void MaterialTransitionable::OnHideInstant()
{
    TransitionableEffector::OnHideInstant();
    SetColor(Transparent());
}

void MaterialTransitionable::KillTransition()
{
    if (_renderer) {
        engine::TweensOf(GetNode()).Kill(_renderer);
    }
}

}  // namespace tuko
