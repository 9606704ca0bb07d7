#pragma once

#include <cstdint>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "ui/TransitionableComposite.h"
#include "world/characters/CharacterId.h"

namespace tuko {

namespace engine {
class Animator;
}

// A character on screen: its show and hide effects (the composite's children) around an
// animator on the same node. The character and its animator only run while it is on screen:
// both are switched on when a show starts and off when a hide finishes. Clip events arrive as
// AnimationEvent with their string; a change of the current state raises AnimatorStateChanged
// with the state hashes before and after.
class Character : public engine::Cloneable<Character, TransitionableComposite>, public engine::AnimationEventReceiver {
public:
    Character() = default;
    explicit Character(CharacterId characterId) : id(characterId) {}
    Character(const Character& other);

    CharacterId id = CharacterId::GoodWindow;

    engine::Animator* GetAnimator() const { return _animator; }

    void Play(std::string_view stateName);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    engine::Event<Character&, std::string_view> AnimationEvent;
    engine::Event<Character&, std::int32_t, std::int32_t> AnimatorStateChanged;

    void OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideFinished() override;
    void OnHideInstant() override;

private:
    void SwitchAnimator(bool on);

    engine::Animator* _animator = nullptr;
    std::int32_t _lastStateNameHash = 0;
};

}  // namespace tuko
