#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace tuko::content {

// The characters' clips and state machines. Every rig has the same bones, named here, so
// one clip can drive Tuko and Ruvo alike: Body (hips up) with Head, ArmL, ArmR and the
// Hand at the end of ArmR, where Ruvo holds a prop.
namespace CharacterBones {
inline constexpr std::string_view Body = "Body";
inline constexpr std::string_view Head = "Body/Head";
inline constexpr std::string_view ArmL = "Body/ArmL";
inline constexpr std::string_view ArmR = "Body/ArmR";
inline constexpr std::string_view Hand = "Body/ArmR/Hand";
}  // namespace CharacterBones

// Clip events reach the Character as their string parameter, under this function name.
inline constexpr std::string_view CharacterEventFunction = "CharacterEvent";

// Owns the clips and the five controllers; animators borrow them, so this outlives the scene.
class CharacterAnimations {
public:
    CharacterAnimations();
    CharacterAnimations(const CharacterAnimations&) = delete;
    CharacterAnimations& operator=(const CharacterAnimations&) = delete;

    const engine::AnimatorController& GoodWindow() const { return _goodWindow; }
    const engine::AnimatorController& EvilWindow() const { return _evilWindow; }
    const engine::AnimatorController& EvilGame() const { return _evilGame; }
    const engine::AnimatorController& GoodHub() const { return _goodHub; }
    const engine::AnimatorController& EvilHub() const { return _evilHub; }

private:
    engine::AnimationClip& NewClip(std::string name, bool loop);
    void BuildGoodWindow();
    void BuildEvilWindow();
    void BuildEvilGame();
    void BuildHub(engine::AnimatorController& controller, bool angry);

    std::deque<engine::AnimationClip> _clips;  // deque: states keep pointers into it
    engine::AnimatorController _goodWindow, _evilWindow, _evilGame, _goodHub, _evilHub;
};

}  // namespace tuko::content
