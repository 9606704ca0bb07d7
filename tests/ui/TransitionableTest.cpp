/*
 * Pins down the states a transition passes through and how a composite starts its children and
 * waits for them. No frame is stepped here: a probe stays in transition until the test calls
 * FinishTransition, unless it is told to finish inside the call. Probes and composites write to
 * one shared log, so comparing the log checks the order of hooks and events across objects as well
 * as their presence. Tests clear the log after their setup calls when only later entries matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "TransitionProbe.h"
#include "ui/TransitionableComposite.h"
#include "ui/WorldViewport.h"

namespace tuko {
namespace {

using test::TransitionProbe;
using Log = std::vector<std::string>;
using S = TransitionState;

class TransitionableTest : public ::testing::Test {
protected:
    TransitionProbe& Probe(const std::string& name, engine::Node* parent = nullptr)
    {
        return scene.CreateNode(name, parent).Add<TransitionProbe>(name, log);
    }
    // Logs state changes in the probes' "name:State" form, so entries of parents and children can
    // be compared in one sequence. The handler copies the name because the parameter is gone by
    // the time an event is raised.
    TransitionableComposite& Composite(const std::string& name, std::vector<Transitionable*> children)
    {
        auto& composite = scene.CreateNode(name).Add<TransitionableComposite>();
        composite.transitionables = std::move(children);
        composite.StateChanged.SubscribeUnscoped([this, name](Transitionable&, S s) { log.push_back(name + ":" + ToString(s)); });
        return composite;
    }

    Log log;  // outlives the scene: probes still log while they are destroyed
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
};

// The trace in EveryStateAndCall prints these as numbers, from 0 for Show to 3 for HideInstant, so
// a new entry belongs at the end.
enum class Call { Show, Hide, ShowInstant, HideInstant };

// One case of the state table. An empty expected log means the refused call ran no hook and raised
// no event.
struct Row {
    S from;
    Call call;
    bool accepted;
    S to;
    Log expected;
};

// Passes an order offset of 0, so the table depends on state alone.
bool Invoke(Transitionable& t, Call call)
{
    switch (call) {
    case Call::Show: return t.Show(0);
    case Call::Hide: return t.Hide(0);
    case Call::ShowInstant: return t.ShowInstant();
    case Call::HideInstant: return t.HideInstant();
    }
    // Reached only by a value outside the enum; each listed call returns from the switch.
    return false;
}

// Covers four states times four calls. Show and Hide are refused when the object is already going
// or gone that way, while an instant call may still complete its own running direction. A running
// transition is killed before anything else happens, and a start event is raised only when the
// direction changes: ShowInstant during ShowStart goes straight to its hook.
TEST_F(TransitionableTest, EveryStateAndCall)
{
    // From rest, an instant switch still raises the start event before the finish, so subscribers
    // see the same pair of states as for an animated one.
    const Log showInstant{"p:ShowStart", "p.OnShowInstant", "p:ShowFinish", "p.OnShowFinished"};
    const Log hideInstant{"p:HideStart", "p.OnHideInstant", "p:HideFinish", "p.OnHideFinished"};
    const std::vector<Row> rows{
        {S::HideFinish, Call::Show, true, S::ShowStart, {"p:ShowStart", "p.OnShowStarted"}},
        {S::HideFinish, Call::Hide, false, S::HideFinish, {}},
        {S::HideFinish, Call::ShowInstant, true, S::ShowFinish, showInstant},
        {S::HideFinish, Call::HideInstant, false, S::HideFinish, {}},

        {S::ShowStart, Call::Show, false, S::ShowStart, {}},
        {S::ShowStart, Call::Hide, true, S::HideStart, {"p.Kill", "p:HideStart", "p.OnHideStarted"}},
        {S::ShowStart, Call::ShowInstant, true, S::ShowFinish,
            {"p.Kill", "p.OnShowInstant", "p:ShowFinish", "p.OnShowFinished"}},
        {S::ShowStart, Call::HideInstant, true, S::HideFinish,
            {"p.Kill", "p:HideStart", "p.OnHideInstant", "p:HideFinish", "p.OnHideFinished"}},

        {S::ShowFinish, Call::Show, false, S::ShowFinish, {}},
        {S::ShowFinish, Call::Hide, true, S::HideStart, {"p:HideStart", "p.OnHideStarted"}},
        {S::ShowFinish, Call::ShowInstant, false, S::ShowFinish, {}},
        {S::ShowFinish, Call::HideInstant, true, S::HideFinish, hideInstant},

        {S::HideStart, Call::Show, true, S::ShowStart, {"p.Kill", "p:ShowStart", "p.OnShowStarted"}},
        {S::HideStart, Call::Hide, false, S::HideStart, {}},
        {S::HideStart, Call::ShowInstant, true, S::ShowFinish,
            {"p.Kill", "p:ShowStart", "p.OnShowInstant", "p:ShowFinish", "p.OnShowFinished"}},
        {S::HideStart, Call::HideInstant, true, S::HideFinish,
            {"p.Kill", "p.OnHideInstant", "p:HideFinish", "p.OnHideFinished"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ToString(row.from)) + " call " + std::to_string(static_cast<int>(row.call)));
        log.clear();
        TransitionProbe& p = Probe("p");
        // Puts the probe in the starting state without a hook or an event. The log was cleared
        // before this, so an entry made here would break the rows that expect an empty log.
        p.SetState(row.from);
        EXPECT_EQ(Invoke(p, row.call), row.accepted);
        EXPECT_EQ(p.State(), row.to);
        EXPECT_EQ(log, row.expected);
    }
}

// FinishTransition takes no target: ShowStart leads to ShowFinish and HideStart to HideFinish.
TEST_F(TransitionableTest, StartsHiddenAndFinishMovesToTheEndOfTheDirection)
{
    TransitionProbe& p = Probe("p");
    EXPECT_EQ(p.State(), S::HideFinish);
    p.Show(0);
    log.clear();
    p.FinishTransition();
    EXPECT_EQ(log, (Log{"p:ShowFinish", "p.OnShowFinished"}));
    p.Hide(0);
    log.clear();
    p.FinishTransition();
    EXPECT_EQ(log, (Log{"p:HideFinish", "p.OnHideFinished"}));
}

// The effective order is the object's own order plus the offset of the last accepted call: 2 + 3 =
// 5.
TEST_F(TransitionableTest, OrderOffsetsComeFromTheLastAcceptedCallOnly)
{
    TransitionProbe& p = Probe("p");
    p.showOrder = 2;
    p.hideOrder = 1;
    p.Show(3);
    EXPECT_EQ(p.ShowOrder(), 5);
    p.Show(7);  // refused: offset stays
    EXPECT_EQ(p.ShowOrder(), 5);
    p.HideInstant();
    p.ShowInstant();  // instant switches leave the offsets alone
    EXPECT_EQ(p.ShowOrder(), 5);
    // 1 - 4 = -3: the sum is not clamped at zero.
    p.Hide(-4);
    EXPECT_EQ(p.HideOrder(), -3);
}

TEST_F(TransitionableTest, SubscribersActBeforeTheObjectsOwnHook)
{
    TransitionProbe& p = Probe("p");
    TransitionProbe& other = Probe("o");
    // A handler may drive other transitionables from inside the event.
    const auto onStateChanged = p.StateChanged.Subscribe([&](Transitionable&, S s) {
        if (s == S::ShowStart) {
            other.Show(0);
        }
    });
    p.Show(0);
    // The probe's own handler subscribed first and logs first. Then the test's handler runs the
    // whole start of the other probe, and only after that does the first probe's hook run.
    EXPECT_EQ(log, (Log{"p:ShowStart", "o:ShowStart", "o.OnShowStarted", "p.OnShowStarted"}));
}

TEST_F(TransitionableTest, DisablingMidTransitionKillsButKeepsTheState)
{
    TransitionProbe& p = Probe("p");
    p.Show(0);
    log.clear();
    p.SetEnabled(false);
    EXPECT_EQ(log, (Log{"p.Kill"}));
    EXPECT_EQ(p.State(), S::ShowStart);
    EXPECT_FALSE(p.Show(0));
    // An instant switch works on a disabled object too, and it ends the ShowStart that disabling
    // left behind.
    EXPECT_TRUE(p.ShowInstant());
    EXPECT_EQ(p.State(), S::ShowFinish);

    // Disabling at rest kills nothing.
    p.SetEnabled(true);
    log.clear();
    p.SetEnabled(false);
    EXPECT_TRUE(log.empty());
}

// --- composites ---

TEST_F(TransitionableTest, CompositeWithoutChildrenFinishesInsideItsCall)
{
    // Nothing will report a finish later, so the composite has to finish by itself. It still
    // raises both events.
    auto& c = Composite("c", {});
    EXPECT_TRUE(c.Show(0));
    EXPECT_EQ(log, (Log{"c:ShowStart", "c:ShowFinish"}));
    log.clear();
    EXPECT_TRUE(c.Hide(0));
    EXPECT_EQ(log, (Log{"c:HideStart", "c:HideFinish"}));
}

// The child's finish arrives while the composite is still inside its own Show. It must be counted
// there without the composite finishing a second time once all children are started.
TEST_F(TransitionableTest, CompositeWhoseOnlyChildFinishesInItsOwnCallFinishesOnce)
{
    TransitionProbe& a = Probe("a");
    a.finishInCall = true;
    auto& c = Composite("c", {&a});
    c.Show(0);
    EXPECT_EQ(c.State(), S::ShowFinish);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:ShowFinish"), 1);
    EXPECT_EQ(c.ActiveTransitionCount(), 0);
}

TEST_F(TransitionableTest, CompositeFinishesWhenTheLastStartedChildFinishes)
{
    TransitionProbe& a = Probe("a");
    TransitionProbe& refused = Probe("r");
    TransitionProbe& b = Probe("b");
    a.showOrder = 0;
    refused.showOrder = 1;
    b.showOrder = 2;
    refused.ShowInstant();  // already shown: refuses and is not waited for
    auto& c = Composite("c", {&a, &refused, &b});
    log.clear();
    c.Show(0);
    EXPECT_EQ(c.ActiveTransitionCount(), 2);
    EXPECT_EQ(b.startedOrder, 2) << "a refusing child does not shift the others";

    // Children may finish in another order than they started in; the composite waits until both
    // are done.
    b.FinishTransition();
    EXPECT_EQ(c.State(), S::ShowStart);
    a.FinishTransition();
    EXPECT_EQ(c.State(), S::ShowFinish);
    // The composite hears the child's finish event, so it finishes before the child's own hook.
    EXPECT_EQ(Log(log.end() - 3, log.end()), (Log{"a:ShowFinish", "c:ShowFinish", "a.OnShowFinished"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:ShowFinish"), 1);

    // Later finishes of former children no longer reach it.
    a.HideInstant();
    EXPECT_EQ(c.State(), S::ShowFinish);
}

// Either finish state ends the wait. If only ShowFinish counted, a child hidden from elsewhere
// would leave the composite in ShowStart.
TEST_F(TransitionableTest, AChildFinishingTheOtherWayStillCountsAsDone)
{
    TransitionProbe& a = Probe("a");
    auto& c = Composite("c", {&a});
    c.Show(0);
    a.HideInstant();
    EXPECT_EQ(c.State(), S::ShowFinish);
}

TEST_F(TransitionableTest, OffScreenChildrenAreSwitchedInstantlyAndCloseTheOrderGap)
{
    // Children ordered 0..4; the viewport puts each at the x given by its world position.
    scene.Service<WorldViewport>().SetProjector([](const glm::vec3& p) { return std::optional<float>(p.x); });
    // The values sit on both sides of the limits: -0.2 and 1.2 already count as off screen, -0.19
    // and 1.19 are still visible.
    const float xs[] = {0.5f, -0.2f, 1.2f, -0.19f, 1.19f};
    std::vector<Transitionable*> children;
    std::vector<TransitionProbe*> probes;
    for (int i = 0; i < 5; ++i) {
        TransitionProbe& p = Probe("p" + std::to_string(i));
        p.showOrder = i;
        p.viewportCheck = true;
        p.GetNode().SetLocalPosition({xs[i], 7.0f, -3.0f});  // height and depth do not matter
        children.push_back(&p);
        probes.push_back(&p);
    }
    auto& c = Composite("c", children);
    c.showOrder = 1;
    c.Show(2);

    EXPECT_EQ(probes[1]->State(), S::ShowFinish);
    EXPECT_EQ(probes[2]->State(), S::ShowFinish);
    // The composite passes down its own order of 1 plus the argument of 2. Two children were
    // switched instantly, so the later ones move up by two and the started orders are 3, 4 and 5,
    // without a gap.
    EXPECT_EQ(probes[0]->startedOrder, 0 + 3);
    EXPECT_EQ(probes[3]->startedOrder, 3 + 3 - 2);
    EXPECT_EQ(probes[4]->startedOrder, 4 + 3 - 2);
    EXPECT_EQ(c.ActiveTransitionCount(), 3);

    for (int i : {0, 3, 4}) {
        EXPECT_EQ(c.State(), S::ShowStart);
        probes[i]->FinishTransition();
    }
    EXPECT_EQ(c.State(), S::ShowFinish);
}

// With every child switched instantly there is nothing left to wait for, in either direction.
TEST_F(TransitionableTest, AllChildrenOffScreenFinishesInsideTheCall)
{
    scene.Service<WorldViewport>().SetProjector([](const glm::vec3&) { return std::optional<float>(3.0f); });
    TransitionProbe& a = Probe("a");
    TransitionProbe& b = Probe("b");
    a.viewportCheck = b.viewportCheck = true;
    auto& c = Composite("c", {&a, &b});
    c.Show(0);
    EXPECT_EQ(c.State(), S::ShowFinish);
    c.Hide(0);
    EXPECT_EQ(c.State(), S::HideFinish);
    EXPECT_EQ(a.State(), S::HideFinish);
}

// No projector is set here, so the viewport check cannot rule the child out and it animates
// normally.
TEST_F(TransitionableTest, WithoutAWorldCameraEveryChildCountsAsVisible)
{
    TransitionProbe& a = Probe("a");
    a.viewportCheck = true;
    auto& c = Composite("c", {&a});
    c.Show(0);
    EXPECT_EQ(a.State(), S::ShowStart);
}

TEST_F(TransitionableTest, OrdersAddUpDownTheTree)
{
    TransitionProbe& leaf = Probe("leaf");
    leaf.showOrder = 1;
    auto& inner = Composite("inner", {&leaf});
    inner.showOrder = 2;
    auto& outer = Composite("outer", {&inner});
    outer.showOrder = 1;
    outer.Show(0);
    // Each level adds its own order on the way down: 1 for the outer, 2 for the inner and 1 for
    // the leaf give 4. The finish travels back up through both composites within one call.
    EXPECT_EQ(leaf.startedOrder, 1 + 2 + 1);
    leaf.FinishTransition();
    EXPECT_EQ(inner.State(), S::ShowFinish);
    EXPECT_EQ(outer.State(), S::ShowFinish);
}

TEST_F(TransitionableTest, HideInterruptingAShowStopsListeningAndHidesEachChild)
{
    TransitionProbe& a = Probe("a");
    TransitionProbe& b = Probe("b");
    auto& c = Composite("c", {&a, &b});
    c.Show(0);
    log.clear();
    c.Hide(0);
    EXPECT_EQ(log, (Log{"c:HideStart", "a.Kill", "a:HideStart", "a.OnHideStarted", "b.Kill", "b:HideStart",
                       "b.OnHideStarted"}));
    // One of two hides is done, so the composite still waits for the other.
    a.FinishTransition();
    EXPECT_EQ(c.State(), S::HideStart);
    b.FinishTransition();
    EXPECT_EQ(c.State(), S::HideFinish);

    // And the other way: a show interrupting the hide does not count the hide's finishes.
    c.Show(0);
    c.Hide(0);
    c.Show(0);
    // Two and not six: each restart drops the earlier wait and counts its own children afresh.
    EXPECT_EQ(c.ActiveTransitionCount(), 2);
    a.FinishTransition();
    b.FinishTransition();
    EXPECT_EQ(c.State(), S::ShowFinish);
}

TEST_F(TransitionableTest, CompositeInstantSwitchesReachEveryChildWithoutWaiting)
{
    TransitionProbe& a = Probe("a");
    TransitionProbe& b = Probe("b");
    auto& c = Composite("c", {&a, &b});
    c.ShowInstant();
    EXPECT_EQ(c.State(), S::ShowFinish);
    EXPECT_EQ(a.State(), S::ShowFinish);
    EXPECT_EQ(b.State(), S::ShowFinish);
    c.Hide(0);
    // The instant switch interrupts a hide whose children have not finished. It must also drop the
    // wait, or the count would stay at two.
    c.HideInstant();
    EXPECT_EQ(c.State(), S::HideFinish);
    EXPECT_EQ(a.State(), S::HideFinish);
    EXPECT_EQ(c.ActiveTransitionCount(), 0);
}

}  // namespace
}  // namespace tuko
