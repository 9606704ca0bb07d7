// The names the game plays its characters by: every trigger, bool and int it sets, every state
// it plays or watches and every clip event it listens for must be in the character's graph,
// with the right kind.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/characters/CharacterAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/core/FrameLoop.h"

namespace tuko::test {
namespace {

using engine::AnimatorController;
using engine::AnimatorParameterType;
using Kind = AnimatorParameterType;

// One character's side of the agreement between game code and animation graph. The graph is held
// as a pointer to a member function, so the table can be built without a CharacterAnimations
// object and the test supplies one when it calls it. An empty list means there is nothing of that
// sort to check.
struct Contract {
    const char* role;
    const AnimatorController& (content::CharacterAnimations::*graph)() const;
    std::vector<std::pair<const char*, Kind>> parameters;
    std::vector<const char*> states;
    std::vector<const char*> events;
};

const std::vector<Contract>& Contracts()
{
    static const std::vector<Contract> contracts{
        {"Tuko's window", &content::CharacterAnimations::GoodWindow,
         {{"Intro", Kind::Trigger}, {"Rush", Kind::Trigger}, {"Hint", Kind::Trigger}, {"Outro", Kind::Trigger},
          {"Outro Special", Kind::Trigger}, {"Refuse", Kind::Trigger}, {"Lift", Kind::Trigger}, {"Lower", Kind::Trigger},
          {"Swap", Kind::Trigger}, {"Slap", Kind::Trigger}, {"Is Shocked", Kind::Bool}, {"Is Lifting", Kind::Bool}},
         {"Idle 1"},
         {}},
        {"Ruvo's window", &content::CharacterAnimations::EvilWindow,
         {{"Mischief", Kind::Trigger}, {"Dismiss", Kind::Trigger}, {"Outro", Kind::Trigger}, {"Is Angry", Kind::Bool},
          {"Is Talking", Kind::Bool}, {"Mischief Type", Kind::Int}},
         {"Appear", "Idle", "Laugh", "Dismiss 1", "Dismiss 2", "Dismiss 3", "Dismiss 4"},
         {"Grab Prop", "Release Prop", "Toggle Clutter", "Prop Rain", "Hide"}},
        {"Ruvo on the board", &content::CharacterAnimations::EvilGame, {{"Rush", Kind::Trigger}}, {"Appear"}, {"Smash"}},
        {"Tuko on a hub", &content::CharacterAnimations::GoodHub,
         {{"Jump", Kind::Trigger}, {"Mad", Kind::Trigger}, {"Celebrate", Kind::Bool}}, {"Appear"}, {}},
        {"Ruvo on a hub", &content::CharacterAnimations::EvilHub,
         {{"Jump", Kind::Trigger}, {"Mad", Kind::Trigger}, {"Celebrate", Kind::Bool}}, {"Appear"}, {}},
    };
    return contracts;
}

TEST(CharacterGraphs, EveryNameTheGameUsesIsThereWithItsKind)
{
    const content::CharacterAnimations animations;
    for (const Contract& contract : Contracts()) {
        SCOPED_TRACE(contract.role);
        const AnimatorController& graph = (animations.*contract.graph)();
        for (const auto& [name, kind] : contract.parameters) {
            // Parameters are looked up by the hash of their name, and a negative index means there
            // is none. The assertion has to stop the test there, because the index is used on the
            // next line; missing states and events only record a failure, so one run can list
            // several.
            const int index = graph.FindParameter(engine::AnimatorHash(name));
            ASSERT_GE(index, 0) << "no parameter " << name;
            EXPECT_EQ(graph.Parameters()[static_cast<std::size_t>(index)].type, kind) << name;
        }
        for (const char* state : contract.states) {
            EXPECT_GE(graph.FindState(state), 0) << "no state " << state;
        }
        for (const char* event : contract.events) {
            // An event belongs to a clip rather than to the graph, so each state's clip is
            // searched, and states without a clip are skipped. The name is compared with the
            // event's string parameter, the same field that Rig records.
            const bool found = std::any_of(graph.States().begin(), graph.States().end(), [&](const AnimatorController::State& s) {
                return s.clip && std::any_of(s.clip->events.begin(), s.clip->events.end(),
                                             [&](const engine::AnimationEvent& e) { return e.stringParameter == event; });
            });
            EXPECT_TRUE(found) << "no clip raises " << event;
        }
        // Nothing dangles: every transition the graph was given found its states and parameters.
        for (const AnimatorController::Transition& t : graph.Transitions()) {
            EXPECT_TRUE(t.valid);
        }
    }
}

// Records what an animator on a rig with the game's bones enters, and the events it raises.
struct Rig : engine::AnimationEventReceiver, engine::Component {
    // Names in the order they were raised, repeats included, so comparing the whole list also
    // catches an event that fires twice.
    std::vector<std::string> events;
    void OnAnimationEvent(const engine::AnimationEvent& e) override { events.push_back(e.stringParameter); }
};

class GraphRun : public ::testing::Test {
protected:
    // Builds a new rig on every call and points _rig at it, so the recorded events start empty for
    // each animator made. Earlier rigs stay in the scene, but their events can no longer be
    // reached through _rig.
    engine::Animator& Make(const AnimatorController& graph)
    {
        engine::Node& root = _scene.CreateNode("Rig");
        engine::Node& body = _scene.CreateNode("Body", &root);
        engine::Node& arm = _scene.CreateNode("ArmR", &body);
        _scene.CreateNode("Head", &body);
        _scene.CreateNode("ArmL", &body);
        _scene.CreateNode("Hand", &arm);
        _rig = &root.Add<Rig>();
        return root.Add<engine::Animator>(&graph);
    }
    // Advances the animator directly in steps of a sixtieth of a second; the frame loop isn't
    // stepped, so nothing else in the scene moves. For 0.2 seconds that is about 12 steps.
    void Run(engine::Animator& animator, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            animator.Advance(1.0f / 60.0f);
        }
    }

    engine::FrameLoop _loop{1};
    engine::Scene _scene{_loop};
    content::CharacterAnimations _animations;
    Rig* _rig = nullptr;
};

TEST_F(GraphRun, RuvosMischiefKindsLeadToTheirStatesAndEventsAndBackToIdle)
{
    struct Case {
        int type;
        const char* state;
        std::vector<std::string> events;
    } cases[] = {
        {0, "Laugh", {}},
        {1, "Toss Prop", {"Grab Prop", "Release Prop"}},
        {3, "Toggle Clutter", {"Toggle Clutter"}},
        {4, "Prop Rain", {"Prop Rain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        engine::Animator& ruvo = Make(_animations.EvilWindow());
        ruvo.Play("Appear");
        // The appearance has to lead to the idle by itself within this second, as no trigger is
        // set for it.
        Run(ruvo, 1.0f);
        ASSERT_EQ(ruvo.CurrentStateName(), "Idle");
        // The kind is set before the trigger and both before the next advance, so the transition
        // out of the idle finds the right number when it fires.
        ruvo.SetInteger("Mischief Type", c.type);
        ruvo.SetTrigger("Mischief");
        // Long enough to enter the chosen state but not to play it through; the 3 seconds after it
        // let the clip end and the graph return to the idle.
        Run(ruvo, 0.2f);
        EXPECT_EQ(ruvo.CurrentStateName(), c.state);
        Run(ruvo, 3.0f);
        // The list also covers the appearance and the idle, so neither may raise an event of its
        // own.
        EXPECT_EQ(_rig->events, c.events);
        EXPECT_EQ(ruvo.CurrentStateName(), "Idle");
    }
}

TEST_F(GraphRun, RuvoWavesThePlayerOffFourWaysInTurn)
{
    engine::Animator& ruvo = Make(_animations.EvilWindow());
    std::vector<std::string> dismissals;
    // Five rounds on one animator, because the turn has to carry over between them: four go
    // through the different dismissals and the fifth shows the wrap to the first. Playing the idle
    // again at the start of a round must not reset the turn.
    for (int i = 0; i < 5; ++i) {
        ruvo.Play("Idle");
        ruvo.SetTrigger("Dismiss");
        Run(ruvo, 0.2f);
        dismissals.emplace_back(ruvo.CurrentStateName());
        Run(ruvo, 2.5f);
        EXPECT_EQ(ruvo.CurrentStateName(), "Idle");
    }
    EXPECT_EQ(dismissals, (std::vector<std::string>{"Dismiss 1", "Dismiss 2", "Dismiss 3", "Dismiss 4", "Dismiss 1"}));
}

TEST_F(GraphRun, RuvoSmashesTheBoardOnHisOwnOrAtOnceWhenRushed)
{
    for (const bool rushed : {false, true}) {
        SCOPED_TRACE(rushed);
        engine::Animator& ruvo = Make(_animations.EvilGame());
        if (rushed) {
            ruvo.SetTrigger("Rush");
        }
        // Unprompted, the smash comes within 2.5 seconds; with the trigger set before the first
        // advance it has to come within 0.7. Either way exactly one is expected.
        Run(ruvo, rushed ? 0.7f : 2.5f);
        EXPECT_EQ(_rig->events, std::vector<std::string>{"Smash"});
    }
}

TEST_F(GraphRun, TukoHoldsATileWhileLiftingAndIsShockedWhileTheBoolHolds)
{
    engine::Animator& tuko = Make(_animations.GoodWindow());
    tuko.SetTrigger("Lift");
    // The trigger starts the lift and the bool keeps the character in it, so a second later the
    // state is still the lifting one. Lowering needs both undone: a trigger of its own and the
    // bool cleared.
    tuko.SetBool("Is Lifting", true);
    Run(tuko, 1.0f);
    EXPECT_EQ(tuko.CurrentStateName(), "Lifting");
    tuko.SetTrigger("Lower");
    tuko.SetBool("Is Lifting", false);
    Run(tuko, 1.0f);
    EXPECT_EQ(tuko.CurrentStateName(), "Idle 1");

    tuko.SetTrigger("Intro");
    tuko.SetBool("Is Shocked", true);
    // Three seconds let the intro play out with the bool still set, which must lead to the shocked
    // state instead of the idle. Clearing the bool is then enough to leave it, with no trigger.
    Run(tuko, 3.0f);
    EXPECT_EQ(tuko.CurrentStateName(), "Shocked");
    tuko.SetBool("Is Shocked", false);
    Run(tuko, 0.5f);
    EXPECT_EQ(tuko.CurrentStateName(), "Idle 1");
}

}  // namespace
}  // namespace tuko::test
