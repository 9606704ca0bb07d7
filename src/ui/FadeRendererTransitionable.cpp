#include "ui/FadeRendererTransitionable.h"

#include <algorithm>

#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko {
namespace {

const FadeTransitionableSettings kDefaults;

}  // namespace

void FadeRendererTransitionable::OnCloned(const engine::CloneMap& map)
{
    TransitionableEffector::OnCloned(map);
    _canvasRenderer = map.Map(_canvasRenderer);
}

bool FadeRendererTransitionable::CanInitialize() const
{
    return settings && GetNode().Get<engine::Graphic>();
}

void FadeRendererTransitionable::Initialize()
{
    _canvasRenderer = GetNode().Get<engine::Graphic>();
    _initialAlpha = _canvasRenderer ? _canvasRenderer->Alpha() : 1.0f;
    TransitionableEffector::Initialize();
    SetAlpha(0.0f);
}

void FadeRendererTransitionable::SetActive(bool value)
{
    TransitionableEffector::SetActive(value);
    if (_canvasRenderer) {
        _canvasRenderer->SetEnabled(value);
    }
}

void FadeRendererTransitionable::SetAlpha(float alpha)
{
    if (_canvasRenderer) {
        _canvasRenderer->SetAlpha(alpha);
    }
}

void FadeRendererTransitionable::FadeTo(float alpha, float delay)
{
    if (!_canvasRenderer) {
        FinishTransition();  // nothing to fade
        return;
    }
    const FadeTransitionableSettings& s = settings ? *settings : kDefaults;
    engine::Graphic* graphic = _canvasRenderer;
    engine::TweensOf(GetNode())
        .To([graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, alpha, s.duration)
        .SetTarget(graphic)
        .SetLink(GetNode())
        .SetDelay(std::max(0.0f, delay))
        .OnComplete([this] { FinishTransition(); });
}

void FadeRendererTransitionable::OnShowStarted()
{
    TransitionableEffector::OnShowStarted();
    SetAlpha(0.0f);
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(_initialAlpha, orderDelay * static_cast<float>(ShowOrder()));
}

void FadeRendererTransitionable::OnHideStarted()
{
    EnsureInitialized();
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(0.0f, orderDelay * static_cast<float>(HideOrder()));
}

void FadeRendererTransitionable::OnShowInstant()
{
    TransitionableEffector::OnShowInstant();
    SetAlpha(_initialAlpha);
}

void FadeRendererTransitionable::OnHideInstant()
{
    TransitionableEffector::OnHideInstant();
    SetAlpha(0.0f);
}

void FadeRendererTransitionable::KillTransition()
{
    if (_canvasRenderer) {
        engine::TweensOf(GetNode()).Kill(_canvasRenderer);
    }
}

}  // namespace tuko
