#include "ui/FadeGroupTransitionable.h"

#include <algorithm>

#include "engine/canvas/AlphaGroup.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko {
namespace {

const FadeTransitionableSettings kDefaults;

}  // namespace

void FadeGroupTransitionable::OnCloned(const engine::CloneMap& map)
{
    TransitionableEffector::OnCloned(map);
    _canvasGroup = map.Map(_canvasGroup);
}

bool FadeGroupTransitionable::CanInitialize() const
{
    return settings && GetNode().Get<engine::AlphaGroup>();
}

void FadeGroupTransitionable::Initialize()
{
    _canvasGroup = GetNode().Get<engine::AlphaGroup>();
    _initialAlpha = _canvasGroup ? _canvasGroup->Alpha() : 1.0f;
    TransitionableEffector::Initialize();
    SetAlpha(0.0f);
}

void FadeGroupTransitionable::SetActive(bool value)
{
    if (!skipSetActive) {
        TransitionableEffector::SetActive(value);
    }
}

void FadeGroupTransitionable::SetAlpha(float alpha)
{
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(alpha);
    }
}

void FadeGroupTransitionable::FadeTo(float alpha, float delay)
{
    if (!_canvasGroup) {
        FinishTransition();  // nothing to fade
        return;
    }
    const FadeTransitionableSettings& s = settings ? *settings : kDefaults;
    engine::AlphaGroup* group = _canvasGroup;
    engine::TweensOf(GetNode())
        .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, s.duration)
        .SetTarget(this)
        .SetLink(GetNode())
        .SetDelay(std::max(0.0f, delay))
        .OnComplete([this] { FinishTransition(); });
}

void FadeGroupTransitionable::OnShowStarted()
{
    TransitionableEffector::OnShowStarted();
    SetAlpha(0.0f);
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(_initialAlpha, orderDelay * static_cast<float>(ShowOrder()));
}

void FadeGroupTransitionable::OnHideStarted()
{
    EnsureInitialized();
    const float orderDelay = settings ? settings->OrderDelay() : kDefaults.OrderDelay();
    FadeTo(0.0f, orderDelay * static_cast<float>(HideOrder()));
}

void FadeGroupTransitionable::OnShowInstant()
{
    TransitionableEffector::OnShowInstant();
    SetAlpha(_initialAlpha);
}

void FadeGroupTransitionable::OnHideInstant()
{
    TransitionableEffector::OnHideInstant();
    SetAlpha(0.0f);
}

void FadeGroupTransitionable::KillTransition() { engine::TweensOf(GetNode()).Kill(this); }

}  // namespace tuko
