/*
 * Runs Animator and ClipPlayer over a small node tree and checks the states, poses and events that
 * result. Clips that hold "Body" at height 0 or 1 make the active state, and the progress of a
 * fade, readable from one coordinate; rising clips do the same for time. Tests either call Advance
 * with steps of their own or step the FrameLoop where the clock, the enabled flag or several
 * animators matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// Keeps the string of each event in the order heard. The tests put it on the same node as the
// Animator or ClipPlayer it listens to.
struct EventLog final : Component, AnimationEventReceiver {
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& event) override { heard.push_back(event.stringParameter); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(heard.begin(), heard.end(), s)); }
};

// Keeps the last value set for each property. Reading one that was never set through values[...]
// gives 0, so tests should expect something else.
struct FloatSink final : Component, AnimatedFloatTarget {
    std::map<std::string, float, std::less<>> values;
    void SetAnimatedFloat(std::string_view property, float value) override { values[std::string(property)] = value; }
};

// A clip that holds "Body" at height y for `length` seconds.
AnimationClip Hold(std::string name, float y, float length = 1.0f, bool loop = true)
{
    AnimationClip clip(std::move(name));
    clip.loop = loop;
    clip.length = length;
    clip.Add("Body", TransformProperty::PositionY, AnimationCurve::Constant(y, 0.0f, length));
    return clip;
}

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest()
    {
        root.SetName("Character");
        body.SetLocalPosition({0, 0, 0});
    }
    Animator& Make(const AnimatorController& c) { return root.Add<Animator>(&c); }
    void Run(Animator& a, float seconds, float step = 0.02f)
    {
        // Steps are never cut short: 0.05 s in steps of 0.02 takes three and ends at 0.06. The
        // small margin stops rounding in the sum from adding one step too many.
        for (float t = 0.0f; t < seconds - 1e-6f; t += step) {
            a.Advance(step);
        }
    }

    // The order of these members matters: the scene is built on the loop, and root and body refer
    // to nodes in the scene. Destruction runs backwards, so the loop outlives the scene.
    FrameLoop loop{0};
    Scene scene{loop};
    Node& root = scene.CreateNode("Character");
    Node& body = scene.CreateNode("Body", &root);
    AnimationClip idle = Hold("Idle", 0.0f);
    AnimationClip target = Hold("Target", 1.0f);
};

TEST_F(AnimatorTest, EachParameterKindDrivesItsTransition)
{
    struct Case {
        const char* name;
        AnimatorParameterType type;
        ConditionMode mode;
        int threshold;
        int initial;
        int set;  // value set (1 for a trigger)
    };
    // In each case the initial value fails the condition and the set value meets it: "int less"
    // has threshold 0 and goes from 1 to -1.
    const Case cases[] = {
        {"trigger", AnimatorParameterType::Trigger, ConditionMode::If, 0, 0, 1},
        {"bool true", AnimatorParameterType::Bool, ConditionMode::If, 0, 0, 1},
        {"bool false", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 1, 0},
        {"int equals", AnimatorParameterType::Int, ConditionMode::Equals, 3, 0, 3},
        {"int not equal", AnimatorParameterType::Int, ConditionMode::NotEqual, 0, 0, 4},
        {"int greater", AnimatorParameterType::Int, ConditionMode::Greater, 2, 0, 3},
        {"int less", AnimatorParameterType::Int, ConditionMode::Less, 0, 1, -1},
    };
    for (const Case& c : cases) {
        AnimatorController controller;
        controller.AddParameter("P", c.type, c.initial);
        controller.AddState("Idle", &idle);
        controller.AddState("Target", &target);
        controller.AddTransition("Idle", "Target").When("P", c.mode, c.threshold);
        Node& node = scene.CreateNode(c.name);
        scene.CreateNode("Body", &node);
        Animator& a = node.Add<Animator>(&controller);
        // This first step has to stay in Idle, which shows that the initial value alone does not
        // fire the transition.
        a.Advance(0.1f);
        ASSERT_EQ(a.CurrentStateName(), "Idle") << c.name;
        switch (c.type) {
        case AnimatorParameterType::Trigger: a.SetTrigger("P"); break;
        case AnimatorParameterType::Bool: a.SetBool("P", c.set != 0); break;
        case AnimatorParameterType::Int: a.SetInteger("P", c.set); break;
        }
        a.Advance(0.1f);
        EXPECT_EQ(a.CurrentStateName(), "Target") << c.name;
        // The transition has no blend, so the step that changes the state must also write the new
        // pose, without a frame of the old one.
        EXPECT_FLOAT_EQ(node.Find("Body")->LocalPosition().y, 1.0f) << c.name << ": the new state's pose at once";
        // Removes the node, and its Animator with it, while the controller it was given still
        // exists; that controller ends with this pass of the loop.
        scene.DestroyImmediate(node);
    }
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItThenIsGone)
{
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Trigger);
    c.AddState("Idle", &idle);
    c.AddState("Target", &target);
    c.AddState("Other", &idle);
    // This way back also waits for Go. If the first transition left the trigger set, the Animator
    // would return to Idle and the last check would fail.
    c.AddTransition("Target", "Idle").When("Go");
    c.AddTransition("Idle", "Target").When("Go");
    Animator& a = Make(c);
    a.Play("Other");
    a.SetTrigger("Go");
    // Go stays set through all these steps, since no transition uses it up; the Play below moves
    // to a state that can.
    Run(a, 0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Other") << "nothing leaves Other on Go";
    a.Play("Idle");
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "Target");
    Run(a, 0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Target") << "the trigger was used by the first transition";
}

TEST_F(AnimatorTest, ExitTimes)
{
    struct Case {
        const char* name;
        // Counted in passes of the source clip, not in seconds: 1.5 is the middle of the second
        // pass. The clips here last 1 s, so the two numbers agree.
        float exitTime;
        bool loop;
        float stillBefore;
        float doneBy;
    };
    // The checks lie one step of 0.02 s before and after each exit point. The play-once case shows
    // that a state which does not loop still reaches an exit time of 1.0.
    const Case cases[] = {
        {"half way", 0.5f, true, 0.48f, 0.52f},
        {"end of a play-once state", 1.0f, false, 0.98f, 1.02f},
        {"second pass", 1.5f, true, 1.48f, 1.52f},
    };
    for (const Case& k : cases) {
        AnimationClip clip = Hold("Idle", 0.0f, 1.0f, k.loop);
        AnimatorController c;
        c.AddState("Idle", &clip);
        c.AddState("Target", &target);
        c.AddTransition("Idle", "Target").ExitTime(k.exitTime);
        // This node has no "Body" child, so the clips find nothing to move; states and exit times
        // must work all the same.
        Node& node = scene.CreateNode(k.name);
        Animator& a = node.Add<Animator>(&c);
        Run(a, k.stillBefore);
        EXPECT_EQ(a.CurrentStateName(), "Idle") << k.name;
        Run(a, k.doneBy - k.stillBefore);
        EXPECT_EQ(a.CurrentStateName(), "Target") << k.name;
        scene.DestroyImmediate(node);
    }
}

TEST_F(AnimatorTest, AnExitPointBelowOneComesRoundEachPass)
{
    AnimatorController c;
    c.AddParameter("Ready", AnimatorParameterType::Bool);
    c.AddState("Idle", &idle);
    c.AddState("Target", &target);
    c.AddTransition("Idle", "Target").ExitTime(0.5f).When("Ready");
    Animator& a = Make(c);
    Run(a, 0.7f);
    // The time is 0.7, past the exit point at 0.5, so Ready coming true is not enough by itself.
    // The condition must hold while an exit point is being crossed.
    a.SetBool("Ready", true);
    Run(a, 0.7f);  // to 1.4: the next exit point is 1.5
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // Goes on from 1.4 to 1.6 and so crosses 1.5 with Ready set.
    Run(a, 0.2f);
    EXPECT_EQ(a.CurrentStateName(), "Target");
}

TEST_F(AnimatorTest, ACrossFadeBlendsPosesAndHoldsOffOtherTransitions)
{
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Trigger);
    c.AddParameter("Back", AnimatorParameterType::Trigger);
    c.AddState("Idle", &idle);
    c.AddState("Target", &target);
    c.AddTransition("Idle", "Target").When("Go").Blend(0.2f);
    c.AddTransition("Target", "Idle").When("Back");
    Animator& a = Make(c);
    a.Advance(0.02f);
    a.SetTrigger("Go");
    a.Advance(0.02f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateHash(), AnimatorHash("Idle")) << "the source stays current during the fade";
    EXPECT_EQ(a.NextStateHash(), AnimatorHash("Target"));
    // About half of the 0.2 s fade has passed, so the height is somewhere near 0.5. The wide
    // bounds leave room for the shape of the blend and for whether the starting step counts.
    a.Advance(0.1f);
    EXPECT_GT(body.LocalPosition().y, 0.2f);
    EXPECT_LT(body.LocalPosition().y, 0.9f);
    a.SetTrigger("Back");
    a.Advance(0.05f);
    EXPECT_TRUE(a.IsInTransition()) << "no transition interrupts a fade";
    // Brings the fade to 0.1 + 0.05 + 0.06 = 0.21 s, just past its length of 0.2 s. This step ends
    // the fade but does not yet act on Back, which takes the next one.
    a.Advance(0.06f);
    EXPECT_EQ(a.CurrentStateHash(), AnimatorHash("Target"));
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 1.0f);
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "Idle") << "the waiting trigger fires once the fade is over";
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget)
{
    AnimatorController c;
    c.AddParameter("Hit", AnimatorParameterType::Trigger);
    c.AddParameter("Calm", AnimatorParameterType::Bool, 1);
    c.AddState("Idle", &idle);
    c.AddState("Walk", &idle);
    c.AddState("Target", &target);
    // Listens to the same trigger and is added before the any-state transition, so reaching Target
    // shows that the any-state one wins whatever the order of adding.
    c.AddTransition("Idle", "Walk").When("Hit");
    c.AddAnyStateTransition("Target").When("Hit");
    c.AddTransition("Target", "Idle").When("Calm");
    Animator& a = Make(c);
    // Calm starts as true and would lead from Target straight back to Idle, so it is turned off
    // before the first step.
    a.SetBool("Calm", false);
    a.SetTrigger("Hit");
    a.Advance(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "Target");
    a.SetTrigger("Hit");
    Run(a, 0.2f);
    EXPECT_EQ(a.CurrentStateName(), "Target") << "no jump from Target into Target";
    EXPECT_TRUE(a.GetBool("Calm") == false);
}

TEST_F(AnimatorTest, TheStateHashChangesOnATransitionAndIsStable)
{
    // The hash is signed, and this value is above the largest positive 32-bit integer, hence the
    // cast. Being constexpr, it is checked at compile time.
    static_assert(AnimatorHash("a") == static_cast<std::int32_t>(0xe40c292cu), "FNV-1a");
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Trigger);
    c.AddState("Idle", &idle);
    c.AddState("Target", &target);
    c.AddTransition("Idle", "Target").When("Go");
    Animator& a = Make(c);
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
    // Stands for "nothing seen yet", so that the arrival in Idle is recorded as the first change.
    std::int32_t last = -1;
    for (int frame = 0; frame < 20; ++frame) {
        if (frame == 10) {
            a.SetTrigger("Go");
        }
        a.Advance(0.02f);
        if (a.CurrentStateHash() != last) {
            changes.emplace_back(last, a.CurrentStateHash());
            last = a.CurrentStateHash();
        }
    }
    // Twenty frames give just two changes: the start, and the trigger at frame 10. A hash that
    // varied while the state stayed the same would add more pairs.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{-1, AnimatorHash("Idle")},
                                                                       {AnimatorHash("Idle"), AnimatorHash("Target")}};
    EXPECT_EQ(changes, expected);
}

TEST_F(AnimatorTest, EventsFireOncePerPassThroughTheirTime)
{
    AnimationClip clip = Hold("Idle", 0.0f);
    clip.AddEvent(0.0f, "OnAnimationEvent", "start");
    clip.AddEvent(0.5f, "OnAnimationEvent", "mid");
    clip.AddEvent(1.0f, "OnAnimationEvent", "end");
    // Some steps land right on an event (0.25, 0.5), some jump over it (0.3, 0.7), and 1.45 is
    // longer than a whole pass and must deliver several events in one call.
    for (const float step : {0.02f, 0.1f, 0.25f, 0.5f, 0.3f, 0.7f, 1.45f}) {
        AnimatorController c;
        c.AddState("Idle", &clip);
        Node& node = scene.CreateNode("Looping");
        auto& log = node.Add<EventLog>();
        Animator& a = node.Add<Animator>(&c);
        // 2.9 s: passes start at 0, 1 and 2.
        const int steps = static_cast<int>(std::floor(2.9f / step));
        // What is left after the whole steps, so that every run ends at 2.9 s: nine steps of 0.3
        // make 2.7 and leave 0.2. Rounding can push it just below zero, which the max below
        // catches.
        const float rest = 2.9f - static_cast<float>(steps) * step;
        for (int i = 0; i < steps; ++i) {
            a.Advance(step);
        }
        a.Advance(std::max(0.0f, rest));
        EXPECT_EQ(log.Count("start"), 3) << step;
        EXPECT_EQ(log.Count("mid"), 3) << step;
        // The third pass would end at 3.0 s, which is not reached, so "end" is heard one time
        // fewer than "start".
        EXPECT_EQ(log.Count("end"), 2) << step;
        scene.DestroyImmediate(node);
    }
    // A play-once state hears its last event once, however long it then waits.
    AnimationClip once = clip;
    once.loop = false;
    AnimatorController c;
    c.AddState("Once", &once);
    Node& node = scene.CreateNode("Once");
    auto& log = node.Add<EventLog>();
    Animator& a = node.Add<Animator>(&c);
    // Runs for three times the clip's length; waiting at the end must not repeat "end", nor start
    // over.
    Run(a, 3.0f, 0.25f);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"start", "mid", "end"}));
}

struct CountEntries final : StateBehaviour {
    explicit CountEntries(int* counter) : count(counter) {}
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override
    {
        ++*count;
        EXPECT_EQ(state.shortNameHash, AnimatorHash("Target"));
        // Set from inside the hook, Back takes effect at the next Advance, not during the entry
        // itself.
        animator.SetTrigger("Back");  // behaviours may set parameters on entry
    }
    // Not owned: it points to a local of the test, declared before the controller and so destroyed
    // after it.
    int* count;
};

TEST_F(AnimatorTest, StateEnterHooksRunOnEveryEntry)
{
    int entries = 0;
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Trigger);
    c.AddParameter("Back", AnimatorParameterType::Trigger);
    c.AddState("Idle", &idle);
    c.AddState("Target", &target).AddBehaviour<CountEntries>(&entries);
    c.AddTransition("Idle", "Target").When("Go");
    c.AddTransition("Target", "Idle").When("Back");
    Animator& a = Make(c);
    std::vector<std::int32_t> entered;
    const auto onStateEntered = a.StateEntered.Subscribe([&](Animator&, std::int32_t hash) { entered.push_back(hash); });
    for (int i = 0; i < 3; ++i) {
        a.SetTrigger("Go");
        // Enters Target and runs the hook, which sets Back.
        a.Advance(0.02f);
        a.Advance(0.02f);  // Back, set on entry, brings it home
    }
    EXPECT_EQ(entries, 3);
    a.Play("Target");
    // Play runs the hook before it returns; no Advance is needed.
    EXPECT_EQ(entries, 4);
    // Three rounds with two entries each, Target and Idle, plus the Play make 7. The initial
    // arrival in Idle is not among them.
    EXPECT_EQ(entered.size(), 7u);
    EXPECT_EQ(entered.back(), AnimatorHash("Target"));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsPoseAndTime)
{
    AnimationClip rise("Rise");
    rise.loop = true;
    // Rises from 0 at 0 s to 1 at 1 s, so the height of "Body" can be read as the clip's time.
    rise.Add("Body", TransformProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1));
    AnimatorController c;
    c.AddState("Rise", &rise);
    Animator& a = Make(c);
    for (int i = 0; i < 15; ++i) {
        loop.Step(0.02f);
    }
    const float y = body.LocalPosition().y;
    const float time = a.CurrentNormalizedTime();
    // Fifteen steps of 0.02 s make 0.3 s. The tolerance lets the first step or so go uncounted,
    // and the later checks compare with the measured y instead.
    EXPECT_NEAR(y, 0.3f, 0.03f);
    a.SetEnabled(false);
    for (int i = 0; i < 15; ++i) {
        loop.Step(0.02f);
    }
    EXPECT_EQ(body.LocalPosition().y, y);
    EXPECT_EQ(a.CurrentNormalizedTime(), time);
    a.SetEnabled(true);
    loop.Step(0.02f);
    // Only the one new step is added. Had time run on while disabled, the height would have jumped
    // by about another 0.3.
    EXPECT_NEAR(body.LocalPosition().y, y + 0.02f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsDriveDescendantsAndFloatTargets)
{
    Node& head = scene.CreateNode("Head", &body);
    auto& sink = head.Add<FloatSink>();
    AnimationClip clip("Nod");
    // Paths start below the animated node, and the empty path is that node itself. "Missing/Part"
    // matches nothing, and the curves around it must still work.
    clip.Add("Body/Head", TransformProperty::RotationX, AnimationCurve::Linear(0, 0, 1, 90))
        .Add("Body/Head", TransformProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, 2))
        .Add("", TransformProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4))
        .Add("Missing/Part", TransformProperty::PositionX, AnimationCurve::Linear())
        .AddFloat("Body/Head", "Opacity1", AnimationCurve::Linear(0, 1, 1, 0));
    // The clip turns only the x axis, so this y angle must survive the write of the rotation.
    head.SetLocalEulerAngles({0, 30, 0});
    AnimatorController c;
    c.AddState("Nod", &clip);
    Animator& a = Make(c);
    // Half way through each curve: 90 degrees gives 45, a scale from 1 to 2 gives 1.5, a move to 4
    // gives 2, and an opacity from 1 to 0 gives 0.5.
    a.Advance(0.5f);
    EXPECT_NEAR(head.LocalEulerAngles().x, 45.0f, 0.01f);
    EXPECT_NEAR(head.LocalEulerAngles().y, 30.0f, 0.01f) << "axes the clip leaves alone keep their angle";
    EXPECT_NEAR(head.LocalScale().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(head.LocalScale().x, 1.0f);
    EXPECT_NEAR(root.LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(sink.values["Opacity1"], 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, MistakesAreReportedOnce)
{
    AnimatorController c;
    c.AddState("Idle", &idle);
    log::Capture capture;
    // An unknown target state and an unknown parameter are each reported while the controller is
    // being built, before any Animator uses it.
    c.AddTransition("Idle", "Nowhere");
    c.AddTransition("Idle", "Idle").When("Unknown");
    EXPECT_EQ(capture.Lines().size(), 2u);
    Animator& a = Make(c);
    a.SetTrigger("Mystery");
    a.SetTrigger("Mystery");
    a.Play("Nowhere");
    // Two lines from building, one for "Mystery", whose second use stays silent, and one for the
    // Play of an unknown state.
    EXPECT_EQ(capture.Lines().size(), 4u);
    EXPECT_TRUE(capture.Contains("Nowhere"));
    Run(a, 1.0f);
    EXPECT_EQ(a.CurrentStateName(), "Idle") << "a transition with a bad condition never fires";
}

TEST_F(AnimatorTest, ClonesAnimateTheirOwnNodesAndSurviveLosingOne)
{
    AnimatorController c;
    c.AddState("Target", &target);
    Make(c);
    Node& clone = scene.Instantiate(root);
    // One step moves both: the clone's Animator has to find the "Body" below the clone, not go on
    // moving the one below root.
    loop.Step(0.02f);
    EXPECT_FLOAT_EQ(clone.Find("Body")->LocalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 1.0f);
    // Takes away a node the clone's Animator has already moved. The next step must not write to
    // it; getting past that step without a crash is the whole check.
    scene.DestroyImmediate(*clone.Find("Body"));
    loop.Step(0.02f);
    SUCCEED();
}

TEST_F(AnimatorTest, GameTimeOrRealTime)
{
    AnimationClip rise("Rise");
    rise.Add("Body", TransformProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1));
    AnimatorController c;
    c.AddState("Rise", &rise);
    Animator& a = Make(c);
    // With a timescale of 0 a step passes no game time, so an Animator on game time stays at the
    // start.
    loop.GetClock().SetTimescale(0.0f);
    loop.Step(0.1f);
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 0.0f);
    a.SetUnscaledTime(true);
    loop.Step(0.1f);
    // The height is 0.1 and not 0.2: the step taken while time stood still is not made up for
    // after the switch.
    EXPECT_NEAR(body.LocalPosition().y, 0.1f, 1e-5f);
}

class ClipPlayerTest : public AnimatorTest {
protected:
    AnimationClip Rise(bool loops)
    {
        // The height equals the time within the pass, and the event sits at the very end, where a
        // play-once clip stops and a looping one starts again.
        AnimationClip clip("Rise");
        clip.loop = loops;
        clip.Add("Body", TransformProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1));
        clip.AddEvent(1.0f, "OnAnimationEvent", "top");
        return clip;
    }
};

TEST_F(ClipPlayerTest, PlayOnceStopsAtTheEndLoopKeepsGoing)
{
    const AnimationClip once = Rise(false);
    const AnimationClip looping = Rise(true);
    auto& log = root.Add<EventLog>();
    ClipPlayer& player = root.Add<ClipPlayer>(std::vector<const AnimationClip*>{&once});
    // The second argument makes this player start by itself; the one above has to be told to Play.
    ClipPlayer& other = scene.CreateNode("Other").Add<ClipPlayer>(std::vector<const AnimationClip*>{&looping}, true);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(other.IsPlaying()) << "plays automatically";
    EXPECT_TRUE(player.Play());
    // An unknown name is refused and leaves the running clip alone, which then still reaches its
    // end and its one "top".
    EXPECT_FALSE(player.Play("Nothing"));
    // Sixty steps of 0.02 s make 1.2 s, past the clip's 1 s.
    for (int i = 0; i < 60; ++i) {
        loop.Step(0.02f);
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 1.0f) << "the last pose stays";
    EXPECT_EQ(log.Count("top"), 1);
    EXPECT_TRUE(other.IsPlaying());
    // The clip has ended, so Play starts it again; this time Stop ends it before its end.
    player.Play();
    loop.Step(0.02f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, SwitchingToPlayOnceLetsTheRunningPassFinish)
{
    const AnimationClip clip = Rise(false);
    ClipPlayer& player = root.Add<ClipPlayer>(std::vector<const AnimationClip*>{&clip});
    // The player's wrap mode overrules the clip, which was made not to loop.
    player.SetWrapMode(WrapMode::Loop);
    player.Play();
    // After 2.3 s the third pass is at 0.3.
    player.Advance(2.3f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(body.LocalPosition().y, 0.3f, 1e-4f);
    player.Play();  // already playing: nothing changes
    // The total time is already past one length, yet the change must not end playback at once: the
    // third pass goes on to 2.9 and stops at 3.0.
    player.SetWrapMode(WrapMode::Once);
    player.Advance(0.6f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(body.LocalPosition().y, 0.9f, 1e-4f);
    // This would lead to 3.1; the pose is held at the end, 1.0, and does not wrap round to 0.1.
    player.Advance(0.2f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(body.LocalPosition().y, 1.0f);
}

TEST_F(ClipPlayerTest, StateTimesCanBeSetToAFractionOfTheirLength)
{
    const AnimationClip clip = Rise(true);
    ClipPlayer& player = root.Add<ClipPlayer>(std::vector<const AnimationClip*>{&clip});
    // Set before Play, which must keep it: 0.25 and the 0.25 s advanced below make 0.5.
    player.SetStateNormalizedTime(0, 0.25f);
    EXPECT_FLOAT_EQ(player.StateTime(0), 0.25f);
    player.Play();
    player.Advance(0.25f);
    EXPECT_NEAR(body.LocalPosition().y, 0.5f, 1e-5f);
    player.SetStateNormalizedTime(0, 0.8f);
    // Advancing by zero writes the pose for the new time without moving on.
    player.Advance(0.0f);
    EXPECT_NEAR(body.LocalPosition().y, 0.8f, 1e-5f);
    player.SetStateNormalizedTime(7, 0.5f);  // no such state: ignored
}

}  // namespace
}  // namespace tuko::engine
