#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "ui/TransitionableEffector.h"

namespace tuko {

// What a fade runs to when hiding: no alpha, and for a colour the same colour without alpha.
inline float Transparent(float /*alpha*/) { return 0.0f; }
inline glm::vec4 Transparent(const glm::vec4& color) { return {color.r, color.g, color.b, 0.0f}; }

// Base of the effects that fade one value of one target between its captured look and
// transparent: shows fade in from transparent, hides fade out, each delayed by its order, and
// instant changes snap. A subclass says where the value lives; without a target the transition
// simply finishes.
template <class Value, class Settings>
class FadeTransitionable : public TransitionableEffector {
public:
    explicit FadeTransitionable(const Settings* settings = nullptr) : settings(settings) {}

    const Settings* settings = nullptr;

    void Initialize() override
    {
        FindTarget();
        _initial = HasTarget() ? CaptureLook() : Value(1.0f);
        TransitionableEffector::Initialize();
        Apply(Transparent(_initial));
    }

protected:
    // The captured, fully shown look.
    const Value& Initial() const { return _initial; }
    const Settings& UsedSettings() const
    {
        static const Settings defaults;
        return settings ? *settings : defaults;
    }

    // Where the value lives: found on the node, read, written, and the key its tweens run under.
    virtual bool TargetOnNode() const = 0;
    virtual void FindTarget() = 0;
    virtual bool HasTarget() const = 0;
    virtual Value CaptureLook() const = 0;
    virtual Value Current() const = 0;
    virtual void Apply(const Value& value) = 0;
    virtual const void* TweenKey() const = 0;
    // A material hide starts from fully visible, whatever the show had reached.
    virtual bool SnapsVisibleBeforeHide() const { return false; }

    bool CanInitialize() const override { return settings && TargetOnNode(); }

    void OnShowStarted() override
    {
        TransitionableEffector::OnShowStarted();
        Apply(Transparent(_initial));
        FadeTo(_initial, UsedSettings().OrderDelay() * static_cast<float>(ShowOrder()));
    }

    void OnHideStarted() override
    {
        EnsureInitialized();
        if (SnapsVisibleBeforeHide()) {
            Apply(_initial);
        }
        FadeTo(Transparent(_initial), UsedSettings().OrderDelay() * static_cast<float>(HideOrder()));
    }

    void OnShowInstant() override
    {
        TransitionableEffector::OnShowInstant();
        Apply(_initial);
    }

    void OnHideInstant() override
    {
        TransitionableEffector::OnHideInstant();
        Apply(Transparent(_initial));
    }

    void KillTransition() override
    {
        if (const void* key = TweenKey()) {
            engine::TweensOf(GetNode()).Kill(key);
        }
    }

private:
    void FadeTo(const Value& value, float delay)
    {
        if (!HasTarget()) {
            FinishTransition();  // nothing to fade
            return;
        }
        engine::TweensOf(GetNode())
            .To([this] { return Current(); }, [this](const Value& v) { Apply(v); }, value, UsedSettings().duration)
            .SetTarget(TweenKey())
            .SetLink(GetNode())
            .SetDelay(std::max(0.0f, delay))
            .OnComplete([this] { FinishTransition(); });
    }

    Value _initial{1.0f};
};

}  // namespace tuko
