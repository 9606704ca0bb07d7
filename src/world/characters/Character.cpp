/*
 * Runs a character's animator in step with its show and hide transitions and turns clip events and
 * state changes into events of its own. Showing activates the node and animator before the base
 * class goes on; hiding lets the base finish first and then switches both off. Without an animator
 * the parameter setters do nothing and the getters return false or 0.
 */
#include "world/characters/Character.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace tuko {

// Subscribers are not copied, and _animator stays null until OnCreate looks it up on this
// character's own node.
Character::Character(const Character& other)
    : Cloneable<Character, TransitionableComposite>(other), engine::AnimationEventReceiver(other), id(other.id)
{
}

void Character::OnCreate()
{
    TransitionableComposite::OnCreate();
    _animator = GetNode().Get<engine::Animator>();
    // Off until the character is first shown: a hidden character costs nothing.
    SwitchAnimator(false);
    RequestUpdate(true);
}

void Character::SwitchAnimator(bool on)
{
    if (_animator) {
        _animator->SetEnabled(on);
    }
}

void Character::OnUpdate(float /*deltaTime*/)
{
    // The last hash is kept while the animator is off, so a state that differs after a hide is
    // reported once it runs again.
    if (!_animator || !_animator->IsActiveAndEnabled()) {
        return;
    }
    const std::int32_t current = _animator->CurrentStateHash();
    // Compared once per update: going from A through B to C between two updates raises a single
    // event, from A to C.
    if (current != _lastStateNameHash) {
        const std::int32_t last = _lastStateNameHash;
        _lastStateNameHash = current;
        AnimatorStateChanged.Raise(*this, last, current);
    }
}

void Character::OnShowStarted()
{
    GetNode().SetActive(true);
    SwitchAnimator(true);
    TransitionableComposite::OnShowStarted();
}

void Character::OnShowInstant()
{
    GetNode().SetActive(true);
    SwitchAnimator(true);
    TransitionableComposite::OnShowInstant();
}

void Character::OnHideFinished()
{
    TransitionableComposite::OnHideFinished();
    SwitchAnimator(false);
    GetNode().SetActive(false);
}

void Character::OnHideInstant()
{
    TransitionableComposite::OnHideInstant();
    SwitchAnimator(false);
    GetNode().SetActive(false);
}

void Character::OnAnimationEvent(const engine::AnimationEvent& event)
{
    AnimationEvent.Raise(*this, event.stringParameter);
}

void Character::Play(std::string_view stateName)
{
    if (_animator) {
        _animator->Play(stateName);
    }
}

void Character::SetTrigger(std::string_view name)
{
    if (_animator) {
        _animator->SetTrigger(name);
    }
}

void Character::ResetTrigger(std::string_view name)
{
    if (_animator) {
        _animator->ResetTrigger(name);
    }
}

void Character::SetBool(std::string_view name, bool value)
{
    if (_animator) {
        _animator->SetBool(name, value);
    }
}

bool Character::GetBool(std::string_view name) const
{
    return _animator && _animator->GetBool(name);
}

void Character::SetInteger(std::string_view name, int value)
{
    if (_animator) {
        _animator->SetInteger(name, value);
    }
}

int Character::GetInteger(std::string_view name) const
{
    return _animator ? _animator->GetInteger(name) : 0;
}

}  // namespace tuko
