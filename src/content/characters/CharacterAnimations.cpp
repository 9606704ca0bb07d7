/*
 * Builds the animation clips and state machines of two characters in code: a window machine for
 * each, a board machine for one, and a hub machine for each. Every builder declares its
 * parameters, fills clips with curves from the shared moves and its own keys, then adds states and
 * joins them by transitions. States, triggers and parameters find each other by their text, so a
 * name has to be spelled the same wherever it is used. All clips live in one shared container and
 * are handed to the states by pointer.
 */
#include "content/characters/CharacterAnimations.h"

#include <string>

#include "engine/anim/Animator.h"

namespace tuko::content {

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::ConditionMode;
using engine::TransformProperty;
namespace Bone = CharacterBones;

// Steps an int parameter on, round a count, as its state starts: the next entry of a family
// of states (the four waves-off) takes the next one.
class StepIntOnEnter final : public engine::StateBehaviour {
public:
    // The count divides in OnStateEnter, so it must be above zero.
    StepIntOnEnter(std::string parameter, int count) : _parameter(std::move(parameter)), _count(count) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/) override
    {
        // The step comes after the transition has picked this state, so it only affects the next
        // pick. With a count of 4, a value of 3 goes back to 0.
        animator.SetInteger(_parameter, (animator.GetInteger(_parameter) + 1) % _count);
    }

private:
    std::string _parameter;
    int _count;
};

// Keys as (time, value) pairs with flat tangents: soft in and out at every key.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys)
{
    // Keys are kept in the order given and not sorted here, so callers list their times rising.
    std::vector<engine::Keyframe> frames;
    for (const auto& [t, v] : keys) {
        frames.push_back({t, v, 0.0f, 0.0f});
    }
    return AnimationCurve(std::move(frames));
}

void Event(AnimationClip& clip, float time, std::string name)
{
    // Every event goes to the same function, and the name passed with it tells the moments apart.
    clip.AddEvent(time, std::string(CharacterEventFunction), std::move(name));
}

// --- the shared moves ---

// Breathing and a slow sway: what a character does when nothing happens.
void Idle(AnimationClip& c, float sway)
{
    // The first and last keys of each curve are equal, so the two second loop closes without a
    // jump.
    c.Add(std::string(Bone::Body), TransformProperty::ScaleY, Keys({{0.0f, 1.0f}, {1.0f, 1.03f}, {2.0f, 1.0f}}));
    c.Add(std::string(Bone::Body), TransformProperty::RotationZ, Keys({{0.0f, -sway}, {1.0f, sway}, {2.0f, -sway}}));
    // The head leans against the body: with a sway of 3 the body starts at -3 and the head at 3,
    // and both have changed sides after one second.
    c.Add(std::string(Bone::Head), TransformProperty::RotationZ, Keys({{0.0f, sway}, {1.0f, -sway}, {2.0f, sway}}));
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 8.0f}, {1.0f, 12.0f}, {2.0f, 8.0f}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -8.0f}, {1.0f, -12.0f}, {2.0f, -8.0f}}));
}

// Both arms up and a hop.
void Cheer(AnimationClip& c, float length, float hop)
{
    // Two hops, with the landing between them at half the length. A length of 1.6 puts the peaks
    // at 0.4 and 1.2 seconds.
    c.Add(std::string(Bone::Body), TransformProperty::PositionY,
          Keys({{0.0f, 0.0f}, {length * 0.25f, hop}, {length * 0.5f, 0.0f}, {length * 0.75f, hop}, {length, 0.0f}}));
    // Two equal keys with flat tangents hold the arm still at 150 degrees between 20% and 80% of
    // the length.
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {length * 0.2f, 150.0f}, {length * 0.8f, 150.0f}, {length, 10.0f}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {length * 0.2f, -150.0f}, {length * 0.8f, -150.0f}, {length, -10.0f}}));
}

// One arm waving high: hello, or go away.
void Wave(AnimationClip& c, std::string_view arm, float sign, float length)
{
    // The sign mirrors the move: the right arm rests at -10 degrees and needs -1, the left rests
    // at 10 and needs 1. The raised angle is reached three times, at 15%, 45% and 75% of the
    // length.
    std::initializer_list<std::pair<float, float>> keys{{0.0f, sign * 10.0f}, {length * 0.15f, sign * 140.0f}, {length * 0.3f, sign * 100.0f},
                                                        {length * 0.45f, sign * 140.0f}, {length * 0.6f, sign * 100.0f}, {length * 0.75f, sign * 140.0f},
                                                        {length, sign * 10.0f}};
    c.Add(std::string(arm), TransformProperty::RotationZ, Keys(keys));
}

// Quick shakes of the head.
void HeadShake(AnimationClip& c, float length, float amount)
{
    c.Add(std::string(Bone::Head), TransformProperty::RotationY,
          Keys({{0.0f, 0.0f}, {length * 0.2f, amount}, {length * 0.4f, -amount}, {length * 0.6f, amount}, {length * 0.8f, -amount}, {length, 0.0f}}));
}

// Leaning back with both hands raised, held while the bool stays on.
void Shocked(AnimationClip& c)
{
    // The loop starts already leaning back by 12 degrees; the blend into its state carries the
    // body there from the pose before.
    c.Add(std::string(Bone::Body), TransformProperty::RotationX, Keys({{0.0f, -12.0f}, {0.5f, -14.0f}, {1.0f, -12.0f}}));
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 120.0f}, {0.25f, 130.0f}, {0.5f, 120.0f}, {0.75f, 130.0f}, {1.0f, 120.0f}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -120.0f}, {0.25f, -130.0f}, {0.5f, -120.0f}, {0.75f, -130.0f}, {1.0f, -120.0f}}));
    // Two equal keys keep the head stretched through the whole loop.
    c.Add(std::string(Bone::Head), TransformProperty::ScaleY, Keys({{0.0f, 1.08f}, {1.0f, 1.08f}}));
}

// Both arms raised as if carrying the tile overhead.
void Lifting(AnimationClip& c, float length, bool enter)
{
    // Lowering is the same move with its ends exchanged. The raised angle of 160 has to match the
    // first key of the "Tuko Lifting" loop, or the arms would shift at the handover.
    const float from = enter ? 10.0f : 160.0f;
    const float to = enter ? 160.0f : 10.0f;
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, from}, {length, to}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -from}, {length, -to}}));
    // The body squashes to 0.92 halfway through a lift, as if taking the weight, and stretches to
    // 1.06 halfway through a lowering.
    c.Add(std::string(Bone::Body), TransformProperty::ScaleY, Keys({{0.0f, 1.0f}, {length * 0.5f, enter ? 0.92f : 1.06f}, {length, 1.0f}}));
}

// A bouncing belly laugh.
void Laugh(AnimationClip& c, float length)
{
    std::vector<engine::Keyframe> bounce;
    std::vector<engine::Keyframe> tilt;
    // Nine evenly spaced keys make four bounces, as odd ones are high and even ones low. With a
    // length of 1.6 the peaks fall at 0.2, 0.6, 1.0 and 1.4 seconds, and the last key, number 8,
    // is low again.
    for (int i = 0; i <= 8; ++i) {
        const float t = length * static_cast<float>(i) / 8.0f;
        bounce.push_back({t, (i % 2) ? 0.08f : 0.0f, 0.0f, 0.0f});
        // The head never comes back to 0 within the clip; it ends at -8 degrees, and the blend to
        // the next state straightens it.
        tilt.push_back({t, (i % 2) ? -18.0f : -8.0f, 0.0f, 0.0f});
    }
    c.Add(std::string(Bone::Body), TransformProperty::PositionY, AnimationCurve(std::move(bounce)));
    c.Add(std::string(Bone::Head), TransformProperty::RotationX, AnimationCurve(std::move(tilt)));
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {length * 0.2f, 60.0f}, {length * 0.8f, 60.0f}, {length, 10.0f}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {length * 0.2f, -60.0f}, {length * 0.8f, -60.0f}, {length, -10.0f}}));
}

// A stomp with fists down: angry.
void Stomp(AnimationClip& c, float length)
{
    // Two stomps, each dipping slightly below the rest height as the foot lands. At a length of
    // 1.4 the landings are at 0.42 and 0.91 seconds.
    c.Add(std::string(Bone::Body), TransformProperty::PositionY,
          Keys({{0.0f, 0.0f}, {length * 0.2f, 0.12f}, {length * 0.3f, -0.03f}, {length * 0.55f, 0.12f}, {length * 0.65f, -0.03f}, {length, 0.0f}}));
    c.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {length * 0.2f, 35.0f}, {length, 10.0f}}));
    c.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {length * 0.2f, -35.0f}, {length, -10.0f}}));
    // This fills the head's RotationY, so a clip that uses Stomp should not bring a head turn of
    // its own.
    HeadShake(c, length, 14.0f);
}

// Pops up out of nothing, overshooting a little. The rig's root stays free for whoever places it.
void Appear(AnimationClip& c, float length)
{
    // Height overshoots while width is still short of full, which reads as a springy stretch. At a
    // length of 0.6 the peak comes at 0.36 seconds, and both scales settle at 1.
    c.Add(std::string(Bone::Body), TransformProperty::ScaleY, Keys({{0.0f, 0.2f}, {length * 0.6f, 1.12f}, {length, 1.0f}}));
    c.Add(std::string(Bone::Body), TransformProperty::ScaleX, Keys({{0.0f, 0.6f}, {length * 0.6f, 0.95f}, {length, 1.0f}}));
}

}  // namespace

AnimationClip& CharacterAnimations::NewClip(std::string name, bool loop)
{
    // The builders go on using the returned references after making more clips, so _clips has to
    // be a container that leaves its elements in place when it grows.
    AnimationClip& clip = _clips.emplace_back(std::move(name));
    clip.loop = loop;
    return clip;
}

CharacterAnimations::CharacterAnimations()
{
    BuildGoodWindow();
    BuildEvilWindow();
    BuildEvilGame();
    // Both hub machines get the same parameters and states, so one set of calls can drive either
    // character.
    BuildHub(_goodHub, false);
    BuildHub(_evilHub, true);
}

void CharacterAnimations::BuildGoodWindow()
{
    AnimatorController& c = _goodWindow;
    // Apart from "Rush", each of these triggers shares its name with the state it starts.
    for (const char* trigger : {"Intro", "Rush", "Hint", "Outro", "Outro Special", "Refuse", "Lift", "Lower", "Swap", "Slap"}) {
        c.AddParameter(trigger, AnimatorParameterType::Trigger);
    }
    c.AddParameter("Is Shocked", AnimatorParameterType::Bool);
    c.AddParameter("Is Lifting", AnimatorParameterType::Bool);

    AnimationClip& idle = NewClip("Tuko Idle", true);
    Idle(idle, 3.0f);
    AnimationClip& intro = NewClip("Tuko Intro", false);
    Wave(intro, Bone::ArmR, -1.0f, 1.2f);
    AnimationClip& shocked = NewClip("Tuko Shocked", true);
    Shocked(shocked);
    AnimationClip& hint = NewClip("Tuko Hint", false);
    // Points down at the board and nods.
    hint.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.3f, -70.0f}, {1.2f, -70.0f}, {1.5f, -10.0f}}));
    hint.Add(std::string(Bone::Head), TransformProperty::RotationX, Keys({{0.0f, 0.0f}, {0.4f, 14.0f}, {0.7f, 0.0f}, {1.0f, 14.0f}, {1.5f, 0.0f}}));
    AnimationClip& outro = NewClip("Tuko Outro", false);
    Cheer(outro, 1.6f, 0.25f);
    AnimationClip& outroSpecial = NewClip("Tuko Outro Special", false);
    Cheer(outroSpecial, 2.0f, 0.4f);
    // The angle runs on to 720 instead of wrapping, which makes two full turns and ends facing
    // front. The flat key at 360 slows the spin for a moment between them.
    outroSpecial.Add(std::string(Bone::Body), TransformProperty::RotationY, Keys({{0.0f, 0.0f}, {1.0f, 360.0f}, {2.0f, 720.0f}}));
    AnimationClip& refuse = NewClip("Tuko Refuse", false);
    HeadShake(refuse, 0.7f, 25.0f);
    refuse.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {0.2f, 60.0f}, {0.5f, 60.0f}, {0.7f, 10.0f}}));
    AnimationClip& lift = NewClip("Tuko Lift", false);
    Lifting(lift, 0.3f, true);
    AnimationClip& lifting = NewClip("Tuko Lifting", true);
    // Arms begin and end at 160 degrees, where "Tuko Lift" leaves them, so the hold follows on
    // smoothly.
    lifting.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 160.0f}, {0.5f, 150.0f}, {1.0f, 160.0f}}));
    lifting.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -160.0f}, {0.5f, -150.0f}, {1.0f, -160.0f}}));
    lifting.Add(std::string(Bone::Body), TransformProperty::ScaleY, Keys({{0.0f, 0.96f}, {0.5f, 0.93f}, {1.0f, 0.96f}}));
    AnimationClip& lower = NewClip("Tuko Lower", false);
    Lifting(lower, 0.35f, false);
    AnimationClip& swap = NewClip("Tuko Swap", false);
    // Hands cross over: the two tiles trade places.
    swap.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {0.25f, 100.0f}, {0.5f, 40.0f}, {0.8f, 10.0f}}));
    // The right arm mirrors the left with its two middle keys exchanged: at 0.25 seconds the left
    // is high and the right low, at 0.5 the other way round.
    swap.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.25f, -40.0f}, {0.5f, -100.0f}, {0.8f, -10.0f}}));
    swap.Add(std::string(Bone::Body), TransformProperty::PositionY, Keys({{0.0f, 0.0f}, {0.4f, 0.08f}, {0.8f, 0.0f}}));
    AnimationClip& slap = NewClip("Tuko Slap", false);
    // Twenty pokes are enough: a slap back at the screen, and a dizzy head.
    slap.Add(std::string(Bone::ArmR), TransformProperty::RotationX, Keys({{0.0f, 0.0f}, {0.2f, -90.0f}, {0.3f, 20.0f}, {0.7f, 0.0f}}));
    slap.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.2f, -90.0f}, {0.7f, -10.0f}}));
    // The head stays still until 0.3 seconds, when the arm has swung through, and goes on wobbling
    // after the arm is back at 0.7.
    slap.Add(std::string(Bone::Head), TransformProperty::RotationZ, Keys({{0.3f, 0.0f}, {0.6f, 15.0f}, {0.9f, -15.0f}, {1.2f, 0.0f}}));

    c.AddState("Idle 1", &idle);
    c.AddState("Intro", &intro);
    c.AddState("Shocked", &shocked);
    c.AddState("Hint", &hint);
    c.AddState("Outro", &outro, false);
    c.AddState("Outro Special", &outroSpecial, false);
    c.AddState("Refuse", &refuse);
    c.AddState("Lift", &lift);
    c.AddState("Lifting", &lifting);
    c.AddState("Lower", &lower);
    c.AddState("Swap", &swap);
    c.AddState("Slap", &slap);

    // Each trigger interrupts whatever plays; the victory clips end the game's reactions.
    for (const char* state : {"Intro", "Hint", "Outro", "Outro Special", "Refuse", "Lift", "Lower", "Swap", "Slap"}) {
        // The same text names both the target state and its trigger, so a new entry here needs a
        // parameter and a state of that name.
        c.AddAnyStateTransition(state).When(state).Blend(0.1f);
    }
    // Rush has no clip of its own: it drops whatever plays and returns to idle.
    c.AddAnyStateTransition("Idle 1").When("Rush").Blend(0.15f);
    // Being shocked cuts in on the intro and the idle only. Other reactions play to their end,
    // return to "Idle 1" and go on to "Shocked" from there if the bool is still on.
    c.AddTransition("Intro", "Shocked").When("Is Shocked").Blend(0.1f);
    c.AddTransition("Idle 1", "Shocked").When("Is Shocked").Blend(0.1f);
    c.AddTransition("Shocked", "Idle 1").When("Is Shocked", ConditionMode::IfNot).Blend(0.25f);
    // The hold needs both the finished lift and the bool. If the bool is off when the lift ends,
    // the loop below leads to "Idle 1" instead; if it is on, both ways are open, so keep this one
    // added first.
    c.AddTransition("Lift", "Lifting").When("Is Lifting").ExitTime(1.0f).Blend(0.1f);
    // Clearing the bool is enough to lower the arms; the "Lower" trigger reaches the same state
    // from anywhere.
    c.AddTransition("Lifting", "Lower").When("Is Lifting", ConditionMode::IfNot).Blend(0.1f);
    // The two outros are left out on purpose of this list's effect: with no way back to idle they
    // keep their last pose until another trigger comes.
    for (const char* state : {"Intro", "Hint", "Refuse", "Lift", "Lower", "Swap", "Slap"}) {
        c.AddTransition(state, "Idle 1").ExitTime(1.0f).Blend(0.2f);
    }
}

void CharacterAnimations::BuildEvilWindow()
{
    AnimatorController& c = _evilWindow;
    c.AddParameter("Mischief", AnimatorParameterType::Trigger);
    c.AddParameter("Dismiss", AnimatorParameterType::Trigger);
    c.AddParameter("Outro", AnimatorParameterType::Trigger);
    c.AddParameter("Is Angry", AnimatorParameterType::Bool);
    c.AddParameter("Is Talking", AnimatorParameterType::Bool);
    c.AddParameter("Mischief Type", AnimatorParameterType::Int);
    // Which of the four waves-off comes next; the dismiss states step it on.
    c.AddParameter("Dismiss Variant", AnimatorParameterType::Int);

    AnimationClip& appear = NewClip("Ruvo Appear", false);
    Appear(appear, 0.6f);
    AnimationClip& idle = NewClip("Ruvo Idle", true);
    Idle(idle, 2.0f);
    idle.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 40.0f}, {2.0f, 40.0f}}));  // arms crossed
    idle.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -40.0f}, {2.0f, -40.0f}}));
    AnimationClip& laugh = NewClip("Ruvo Laugh", false);
    Laugh(laugh, 1.6f);
    AnimationClip& grab = NewClip("Ruvo Toss Prop", false);
    // Reaches down, comes up with a prop, winds up and throws it at the board.
    grab.Add(std::string(Bone::ArmR), TransformProperty::RotationZ,
             Keys({{0.0f, -10.0f}, {0.3f, -30.0f}, {0.5f, -160.0f}, {0.8f, -170.0f}, {0.95f, -40.0f}, {1.4f, -10.0f}}));
    grab.Add(std::string(Bone::Body), TransformProperty::RotationX, Keys({{0.0f, 0.0f}, {0.3f, 15.0f}, {0.7f, -10.0f}, {0.95f, 18.0f}, {1.4f, 0.0f}}));
    // The grab falls just after the arm is at its lowest, at 0.3 seconds. The release falls on the
    // key where the arm has whipped down from -170 to -40 and the body leans furthest forward.
    Event(grab, 0.35f, "Grab Prop");
    Event(grab, 0.95f, "Release Prop");
    AnimationClip& clutter = NewClip("Ruvo Toggle Clutter", false);
    // Snaps his fingers high: the island's clutter comes or goes.
    clutter.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.35f, -150.0f}, {0.6f, -150.0f}, {1.0f, -10.0f}}));
    clutter.Add(std::string(Bone::Hand), TransformProperty::ScaleX, Keys({{0.4f, 1.0f}, {0.5f, 1.4f}, {0.6f, 1.0f}}));
    // The event sits on the key where the hand is widest, while the arm is held high from 0.35 to
    // 0.6 seconds.
    Event(clutter, 0.5f, "Toggle Clutter");
    AnimationClip& rain = NewClip("Ruvo Prop Rain", false);
    // Both fists pound the sky; the props come down.
    rain.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {0.3f, 170.0f}, {0.5f, 120.0f}, {0.7f, 170.0f}, {1.2f, 10.0f}}));
    rain.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.3f, -170.0f}, {0.5f, -120.0f}, {0.7f, -170.0f}, {1.2f, -10.0f}}));
    // The props are called down on the second raise of the fists, not the first at 0.3 seconds.
    Event(rain, 0.7f, "Prop Rain");
    // Keeps the four clips at hand until their states are added further down.
    AnimationClip* dismiss[4];
    for (int i = 0; i < 4; ++i) {
        AnimationClip& d = NewClip("Ruvo Dismiss " + std::to_string(i + 1), false);
        // Four ways of waving the player off: either arm, with a turn of the head or a stomp.
        Wave(d, i % 2 ? Bone::ArmL : Bone::ArmR, i % 2 ? 1.0f : -1.0f, 0.9f + 0.1f * static_cast<float>(i));
        if (i >= 2) {
            Stomp(d, 0.9f + 0.1f * static_cast<float>(i));
        } else {
            // Only the first two variants get here. The right-arm wave, i = 0, turns the head to
            // -35 degrees and the left-arm wave to 35.
            d.Add(std::string(Bone::Head), TransformProperty::RotationY, Keys({{0.0f, 0.0f}, {0.2f, i ? 35.0f : -35.0f}, {0.8f, 0.0f}}));
        }
        dismiss[i] = &d;
    }
    AnimationClip& outro = NewClip("Ruvo Outro", false);
    // A stomp, then he turns his back on the mended board and sulks: he stays in his window.
    Stomp(outro, 1.4f);
    // The turn begins at 1.4 seconds, exactly where the stomp ends, so a change to the stomp's
    // length has to move these keys too.
    outro.Add(std::string(Bone::Body), TransformProperty::RotationY, Keys({{1.4f, 0.0f}, {1.8f, 160.0f}}));
    Event(outro, 1.8f, "Hide");

    c.AddState("Appear", &appear);
    c.AddState("Idle", &idle);
    c.AddState("Laugh", &laugh);
    c.AddState("Toss Prop", &grab);
    c.AddState("Toggle Clutter", &clutter);
    c.AddState("Prop Rain", &rain);
    for (int i = 0; i < 4; ++i) {
        // Each of the four states steps the same parameter, and the count must equal the number of
        // variants. Entering "Dismiss 1" at 0 makes it 1, so the next wave-off is "Dismiss 2".
        c.AddState("Dismiss " + std::to_string(i + 1), dismiss[i])
            .AddBehaviour<StepIntOnEnter>(std::string("Dismiss Variant"), 4);
    }
    c.AddState("Outro", &outro, false);

    c.AddTransition("Appear", "Idle").ExitTime(1.0f).Blend(0.15f);
    // Mischief starts from idle only, so one prank does not cut off another. The trigger and the
    // type must both fit, so the type has to be set by the time the trigger is tested.
    c.AddTransition("Idle", "Laugh").When("Mischief").When("Mischief Type", ConditionMode::Equals, 0).Blend(0.1f);
    c.AddTransition("Idle", "Toss Prop").When("Mischief").When("Mischief Type", ConditionMode::Equals, 1).Blend(0.1f);
    c.AddTransition("Idle", "Toggle Clutter").When("Mischief").When("Mischief Type", ConditionMode::Equals, 3).Blend(0.1f);
    c.AddTransition("Idle", "Prop Rain").When("Mischief").When("Mischief Type", ConditionMode::Equals, 4).Blend(0.1f);
    c.AddAnyStateTransition("Outro").When("Outro").Blend(0.1f);
    for (int i = 0; i < 4; ++i) {
        // For a variant from 0 to 3 exactly one of these fits. As the variant has moved on at
        // entry, a second dismissal during a wave-off starts a different one.
        c.AddAnyStateTransition("Dismiss " + std::to_string(i + 1))
            .When("Dismiss")
            .When("Dismiss Variant", ConditionMode::Equals, i)
            .Blend(0.1f);
    }
    // "Outro" is missing here, so he stays turned away at the end instead of going back to idle.
    for (const char* state : {"Laugh", "Toss Prop", "Toggle Clutter", "Prop Rain", "Dismiss 1", "Dismiss 2", "Dismiss 3", "Dismiss 4"}) {
        c.AddTransition(state, "Idle").ExitTime(1.0f).Blend(0.2f);
    }
}

void CharacterAnimations::BuildEvilGame()
{
    AnimatorController& c = _evilGame;
    c.AddParameter("Rush", AnimatorParameterType::Trigger);

    AnimationClip& appear = NewClip("Ruvo Board Appear", false);
    Appear(appear, 0.5f);
    // Rubs his hands, looking at the tile.
    appear.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.5f, 30.0f}, {0.8f, 50.0f}, {1.1f, 30.0f}, {1.4f, 50.0f}}));
    // The rubbing starts at 0.5 seconds, when the pop-up has finished, and stretches the wait
    // before the smash to 1.4 seconds.
    appear.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.5f, -30.0f}, {0.8f, -50.0f}, {1.1f, -30.0f}, {1.4f, -50.0f}}));
    AnimationClip& smash = NewClip("Ruvo Board Smash", false);
    // Up on his toes, both fists high, then down hard on the tile.
    smash.Add(std::string(Bone::Body), TransformProperty::PositionY, Keys({{0.0f, 0.0f}, {0.35f, 0.3f}, {0.5f, -0.08f}, {0.8f, 0.0f}}));
    smash.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {0.35f, 175.0f}, {0.5f, 20.0f}, {0.8f, 10.0f}}));
    smash.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.35f, -175.0f}, {0.5f, -20.0f}, {0.8f, -10.0f}}));
    // The blow lands on the key where the fists are down and the body is at its lowest, -0.08.
    Event(smash, 0.5f, "Smash");

    c.AddState("Appear", &appear);
    c.AddState("Smash", &smash, false);
    // Left alone, he smashes once the hand rubbing is over. "Smash" has no transition out, so the
    // blow happens once and the machine rests there.
    c.AddTransition("Appear", "Smash").ExitTime(1.0f).Blend(0.05f);
    // A player in a hurry: straight to the smash.
    c.AddTransition("Appear", "Smash").When("Rush").Blend(0.05f);
}

void CharacterAnimations::BuildHub(AnimatorController& c, bool angry)
{
    c.AddParameter("Jump", AnimatorParameterType::Trigger);
    c.AddParameter("Mad", AnimatorParameterType::Trigger);
    c.AddParameter("Celebrate", AnimatorParameterType::Bool);
    // The prefix keeps the clip names of the two hubs apart in the shared container. Besides the
    // names, angry only changes the idle sway, from 3 to 2 degrees.
    const std::string who = angry ? "Ruvo Hub " : "Tuko Hub ";

    AnimationClip& appear = NewClip(who + "Appear", false);
    Appear(appear, 0.5f);
    AnimationClip& idle = NewClip(who + "Idle", true);
    Idle(idle, angry ? 2.0f : 3.0f);
    AnimationClip& jump = NewClip(who + "Jump", false);
    // A small crouch at 0.1 seconds leads into the leap, and a second dip at 0.7 takes up the
    // landing.
    jump.Add(std::string(Bone::Body), TransformProperty::PositionY, Keys({{0.0f, 0.0f}, {0.1f, -0.06f}, {0.35f, 0.45f}, {0.6f, 0.0f}, {0.7f, -0.04f}, {0.8f, 0.0f}}));
    jump.Add(std::string(Bone::ArmL), TransformProperty::RotationZ, Keys({{0.0f, 10.0f}, {0.35f, 120.0f}, {0.8f, 10.0f}}));
    jump.Add(std::string(Bone::ArmR), TransformProperty::RotationZ, Keys({{0.0f, -10.0f}, {0.35f, -120.0f}, {0.8f, -10.0f}}));
    AnimationClip& mad = NewClip(who + "Mad", false);
    Stomp(mad, 1.0f);
    AnimationClip& celebrate = NewClip(who + "Celebrate", true);
    Cheer(celebrate, 1.0f, 0.2f);

    c.AddState("Appear", &appear);
    c.AddState("Idle", &idle);
    c.AddState("Jump", &jump);
    c.AddState("Mad", &mad);
    c.AddState("Celebrate", &celebrate);
    c.AddTransition("Appear", "Idle").ExitTime(1.0f).Blend(0.15f);
    // Jump and Mad can cut into any state, even a running celebration.
    c.AddAnyStateTransition("Jump").When("Jump").Blend(0.1f);
    c.AddAnyStateTransition("Mad").When("Mad").Blend(0.1f);
    // Celebrate is a bool, so the cheer loops until it is cleared. It is entered from idle only:
    // after a jump or a stomp the character passes through "Idle" and starts cheering again if the
    // bool is still on.
    c.AddTransition("Idle", "Celebrate").When("Celebrate").Blend(0.2f);
    c.AddTransition("Celebrate", "Idle").When("Celebrate", ConditionMode::IfNot).Blend(0.2f);
    c.AddTransition("Jump", "Idle").ExitTime(1.0f).Blend(0.15f);
    c.AddTransition("Mad", "Idle").ExitTime(1.0f).Blend(0.15f);
}

}  // namespace tuko::content
