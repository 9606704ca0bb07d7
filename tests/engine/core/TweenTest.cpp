/*
 * Plays tweens and tween sequences on scene nodes and plain variables, and compares the values at
 * exact frame times. The fixture owns the loop, the scene and one node; a test builds its tweens,
 * advances time with Frames and reads the results. Timing, easing, loops, blending, rotation,
 * killing, callbacks and growth each have their own test. Tweens advance inside Step, so between
 * calls to Frames values stand still unless the test changes them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace tuko::engine {
namespace {

// Frames of 1/8 s add up exactly, so values at frame times can be compared tightly.
constexpr float kFrame = 0.125f;

// Members are initialised in this order, and it matters: the scene needs the loop, and node and
// tweens are references obtained from the scene.
struct TweenFixture : ::testing::Test {
    FrameLoop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("tile");
    Tweens& tweens = scene.Service<Tweens>();

    // Advances count x 0.125 s, so 4 frames are half a second.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            loop.Step(kFrame);
        }
    }
};

// Compares each component with an absolute tolerance. The vectors are printed because a failure is
// reported at this line, not at the caller's.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
        << expected.z << ")";
}

TEST_F(TweenFixture, DelayStartValuesAndCallbacksAtFrameTimes)
{
    int started = 0;
    int completed = 0;
    node.SetLocalPosition({5, 0, 0});
    // The 0.25 s delay takes 2 frames and the move 4 more. It changes y alone, so x stays 5.
    const TweenHandle h = MoveLocalY(node, 1.0f, 0.5f)
                              .SetDelay(0.25f)
                              .SetEase(Ease::Linear)
                              .OnStart([&] { ++started; })
                              .OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(started, 0);
    node.SetLocalPosition({5, 0.5f, 0});  // moved during the delay: the tween starts from here
    // The delay ends exactly on this frame, so the tween has started but made no progress: y is
    // still 0.5.
    Frames(1);
    EXPECT_EQ(started, 1) << "starts when the delay has passed";
    ExpectVec(node.LocalPosition(), {5, 0.5f, 0});
    Frames(2);
    // Halfway from 0.5 to 1.0 is 0.75. Had the start value been taken at creation, y would be 0.5
    // here.
    ExpectVec(node.LocalPosition(), {5, 0.75f, 0});
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsPlaying());
    Frames(2);
    ExpectVec(node.LocalPosition(), {5, 1.0f, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    node.SetLocalPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    ExpectVec(node.LocalPosition(), {0, 0, 0});  // a finished tween no longer writes
}

TEST(Ease, StandardShapes)
{
    const struct {
        Ease ease;
        float half;
    } cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},  {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},  {Ease::InOutCubic, 0.5f}, {Ease::OutExpo, 0.96875f},
        {Ease::OutBack, 1.0876975f}, {Ease::InSine, 1.0f - std::sqrt(0.5f)},
    };
    // Values at the midpoint tell the shapes apart. For example OutExpo gives 1 - 2^-5 = 0.96875,
    // and OutBack gives 1 - 2.70158/8 + 1.70158/4 = 1.0876975, past the end value.
    for (const auto& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    }
    // Walks the enum by number and relies on InOutBounce being its last value; a shape added after
    // it would not be covered. Whatever happens in between, a curve must start at 0 and end at 1.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4f) << e;
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4f) << e;
    }
}

TEST_F(TweenFixture, LoopsRestartYoyoAndEndless)
{
    Node& yoyo = scene.CreateNode("yoyo");
    Node& endless = scene.CreateNode("endless");
    int completed = 0;
    MoveLocalX(node, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completed; });
    MoveLocalX(yoyo, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    const TweenHandle forever = MoveLocalX(endless, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(5);  // 0.625 s: a quarter into the second loop
    // The second loop has run 0.125 of 0.5 s: restart gives 0.25, yoyo 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0.25f) << "restart jumps back to the start";
    EXPECT_FLOAT_EQ(yoyo.LocalPosition().x, 0.75f) << "yoyo runs back";
    Frames(3);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(yoyo.LocalPosition().x, 0.0f);
    // Completion is reported once, after the last loop, not once per loop.
    EXPECT_EQ(completed, 1);
    // 88 frames since the start make 11 s, which is 22 loops of 0.5 s, so the value is back at the
    // start of a loop.
    Frames(80);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_FLOAT_EQ(endless.LocalPosition().x, 0.0f) << "10.5 s is a whole number of loops";
    forever.Complete();
    EXPECT_FLOAT_EQ(endless.LocalPosition().x, 1.0f) << "completing an endless tween ends its loop";
}

TEST_F(TweenFixture, RelativeAndFromValues)
{
    node.SetLocalPosition({2, 0, 0});
    // Relative: the target is the start plus the given value, (2, 0, 0) + (1, 0, -1) = (3, 0, -1),
    // and half of the way is (2.5, 0, -0.5).
    MoveLocal(node, {1, 0, -1}, 0.25f).SetRelative().SetEase(Ease::Linear);
    Node& scaled = scene.CreateNode("scaled");
    ScaleLocal(scaled, 1.0f, 0.25f).From(glm::vec3(0.0f)).SetEase(Ease::Linear);
    ExpectVec(scaled.LocalScale(), {0, 0, 0});  // From applies at once
    Frames(1);
    ExpectVec(node.LocalPosition(), {2.5f, 0, -0.5f});
    ExpectVec(scaled.LocalScale(), {0.5f, 0.5f, 0.5f});
    Frames(1);
    ExpectVec(node.LocalPosition(), {3, 0, -1});
}

TEST_F(TweenFixture, BlendableMovesAddUp)
{
    node.SetLocalPosition({0, 1, 0});
    // Blendable moves add their own share instead of writing an absolute position, so two can run
    // on one node. After one frame the first has added 0.25 in y and the second 0.5 in x.
    BlendableMoveLocalBy(node, {0, 1, 0}, 0.5f).SetEase(Ease::Linear);
    BlendableMoveLocalBy(node, {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    ExpectVec(node.LocalPosition(), {0.5f, 1.25f, 0});
    Frames(3);
    ExpectVec(node.LocalPosition(), {1, 2, 0});

    // An endless bob and a shake, both shaped by curves that return to 0, leave the node where
    // it was at every whole number of bob loops.
    const AnimationCurve bump{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    Node& tile = scene.CreateNode("bobbing");
    tile.SetLocalPosition({3, 0, 3});
    // Two frames are half a loop, where the curve reaches 1 and the offset its full 0.2.
    const TweenHandle bob = BlendableMoveLocalBy(tile, {0, 0.2f, 0}, 0.5f).SetEase(bump).SetLoops(-1);
    Frames(2);
    EXPECT_NEAR(tile.LocalPosition().y, 0.2f, 1e-5f) << "top of the bob";
    // Lasts two frames: its peak falls on the first and it is back at 0 on the second. The bob is
    // then at 0.75 of its loop, where the curve is 0.5 and the offset 0.1.
    BlendableMoveLocalBy(tile, {0.3f, 0, 0}, 0.25f).SetEase(bump);
    Frames(1);
    ExpectVec(tile.LocalPosition(), {3.3f, 0.1f, 3.0f}, 1e-5f);  // shake at its peak, bob on its way down
    Frames(1);
    ExpectVec(tile.LocalPosition(), {3, 0, 3}, 1e-5f);
    // 16 frames are 2 s, four whole bob loops. The tolerance is wider here, as rounding can add up
    // over the frames.
    Frames(16);
    ExpectVec(tile.LocalPosition(), {3, 0, 3}, 1e-4f);
    bob.Kill();
}

TEST_F(TweenFixture, RotationsTakeTheShortWayAndTurnsAddUp)
{
    node.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees the short way, so the halfway frame stands at 0 and faces +z.
    RotateLocalEuler(node, {0, 10, 0}, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    ExpectVec(node.Forward(), {0, 0, 1}, 1e-4f);  // through 0, not through 180
    Frames(1);
    ExpectVec(node.Forward(), {std::sin(glm::radians(10.0f)), 0, std::cos(glm::radians(10.0f))}, 1e-4f);

    Node& spinner = scene.CreateNode("spinner");
    spinner.SetLocalEulerAngles({90, 0, 0});  // lying face down: its own y axis points along +z
    // 720 degrees in 8 frames is 90 per frame. Going by the end rotation alone there would be
    // nothing to do, since two full turns end where they began.
    TurnLocal(spinner, {0, 720, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);  // 90 degrees about its own y
    ExpectVec(spinner.Up(), {0, 0, 1}, 1e-4f);
    ExpectVec(spinner.Forward(), {1, 0, 0}, 1e-4f);
    Frames(1);
    ExpectVec(spinner.Forward(), {0, 1, 0}, 1e-4f);  // 180 degrees, which a shortest-way tween could not tell apart
    Frames(6);
    // After 8 frames both turns are complete, and the node faces straight down as it did at the
    // start.
    ExpectVec(spinner.Forward(), {0, -1, 0}, 1e-4f);

    Node& wobble = scene.CreateNode("wobble");
    BlendableTurnLocalBy(wobble, {0, 90, 0}, 0.25f).SetEase(Ease::Linear);
    BlendableTurnLocalBy(wobble, {0, 90, 0}, 0.5f).SetEase(Ease::Linear);
    // The first turn ends after 2 frames and its 90 degrees stay while the second runs on;
    // together they make 180, facing -z.
    Frames(4);
    ExpectVec(wobble.Forward(), {0, 0, -1}, 1e-4f);
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting)
{
    int completed = 0;
    const TweenHandle stop = MoveLocalX(node, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1);
    stop.Kill();
    Frames(2);
    // A plain Kill leaves the value where it was after one frame, 0.125 / 0.5 = 0.25, and does not
    // call OnComplete.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(stop.IsActive());

    Node& other = scene.CreateNode("other");
    MoveLocalX(other, 1.0f, 0.5f).SetDelay(1.0f).OnComplete([&] { ++completed; });
    ScaleLocal(other, 2.0f, 0.5f).OnComplete([&] { ++completed; });
    NewSequence(other).Append(MoveLocalZ(other, 3.0f, 1.0f)).AppendCallback([&] { completed += 10; });
    Frames(1);
    EXPECT_TRUE(IsTweening(other));
    // Counts the two free tweens and the sequence; the move inside the sequence is not counted
    // again. Passing true takes them to their end values and fires their callbacks: 1 + 1 + 10 =
    // 12.
    EXPECT_EQ(KillTweensOf(other, true), 3);
    EXPECT_FALSE(IsTweening(other));
    ExpectVec(other.LocalPosition(), {1, 0, 3});  // ends reached even before the delay ran out
    ExpectVec(other.LocalScale(), {2, 2, 2});
    EXPECT_EQ(completed, 12) << "each completion callback exactly once";
    Frames(10);
    EXPECT_EQ(completed, 12);
    stop.Kill(true);  // stale: nothing
    EXPECT_EQ(completed, 12);

    // A handle to a finished tween must not reach the next tween in its slot.
    const TweenHandle next = MoveLocalY(node, 5.0f, 1.0f);
    stop.Kill();
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenFixture, SequenceTimelineAndLoops)
{
    std::vector<std::string> log;
    const TweenSequence seq = NewSequence(node)
                                  .Append(MoveLocalX(node, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
                                  .Join(ScaleLocal(node, 2.0f, 0.5f).SetEase(Ease::Linear))
                                  .AppendInterval(0.25f)
                                  .AppendCallback([&] { log.push_back("cb"); })
                                  .Append(MoveLocalX(node, 2.0f, 0.25f).SetEase(Ease::Linear))
                                  .SetLoops(2)
                                  .OnStart([&] { log.push_back("start"); })
                                  .OnComplete([&] { log.push_back("done"); });
    // Join starts together with the move before it, so the pair covers 0 to 0.5 s. The interval
    // runs to 0.75, the callback fires there, and the last move ends at 1.0. Duration is that of
    // one loop, not of both.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.25f) << "joined: runs alongside the first move";
    Frames(5);  // 0.75 s: after the joined pair and the interval
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "cb"}));
    Frames(1);  // the last move starts from where the first ended
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1.5f);
    Frames(2);  // 1.125 s: second loop, restarted from the first loop's start values
    // The second loop moves from 0 again, not from the 2 reached at the end of the first: halfway
    // to 1 is 0.5.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.25f);
    Frames(7);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 2.0f);
    // OnStart and OnComplete of the sequence fire once overall, while the callbacks inside it fire
    // once per loop.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "cb", "a", "cb", "done"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveTweenCount(), 0u) << "nested tweens die with their sequence";
}

TEST_F(TweenFixture, EndlessCallbackLoop)
{
    int bumps = 0;
    // The callback comes before the interval, so it fires at the beginning of each loop, at 0,
    // 0.5, 1.0 and 1.5 s.
    const TweenSequence hint = tweens.NewSequence().AppendCallback([&] { ++bumps; }).AppendInterval(0.5f).SetLoops(-1);
    Frames(1);
    EXPECT_EQ(bumps, 1) << "fires as the sequence starts";
    Frames(2);
    EXPECT_EQ(bumps, 1);
    Frames(1);
    EXPECT_EQ(bumps, 2) << "the second loop begins at 0.5 s";
    Frames(8);
    // 12 frames have passed, 1.5 s, and the fourth loop has just begun.
    EXPECT_EQ(bumps, 4);
    hint.Kill();
    Frames(8);
    EXPECT_EQ(bumps, 4);
}

TEST_F(TweenFixture, DestroyedNodeIsNeverTouchedAgain)
{
    Node& doomed = scene.CreateNode("doomed");
    Node& child = scene.CreateNode("child", &doomed);
    int completed = 0;
    int callbacks = 0;
    // Tweens reach the child in four ways here: directly, through a sequence made for it, inside a
    // sequence without an owner, and through getter and setter with a link. The child itself dies
    // with its parent, doomed.
    const TweenHandle own = MoveLocalX(child, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    const TweenSequence linked = NewSequence(child).Append(ScaleLocal(child, 2.0f, 1.0f));
    // A sequence owned by something else keeps playing but leaves the dead node alone.
    const TweenSequence shared = tweens.NewSequence()
                                     .Append(MoveLocalY(child, 1.0f, 0.5f))
                                     .Join(MoveLocalY(node, 1.0f, 0.5f).SetEase(Ease::Linear))
                                     .AppendCallback([&] { ++callbacks; });
    float value = 0.0f;
    // Getter and setter say nothing about a node, so SetLink is what ties this tween to the
    // child's life.
    const TweenHandle custom = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetLink(child);
    Frames(1);
    scene.Destroy(doomed);
    Frames(1);  // destroyed at the end of this frame
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_TRUE(shared.IsActive());
    // These frames bring shared to its 0.5 s: its other move finishes and its callback fires
    // although one of its targets is gone.
    Frames(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 1.0f);
    EXPECT_EQ(completed, 0) << "killed, not completed";
}

TEST_F(TweenFixture, CallbacksMayKillAndStartTweens)
{
    Node& other = scene.CreateNode("other");
    TweenHandle victim;
    int chained = 0;
    // victim is captured by reference because it is assigned only after this tween has been made;
    // the callback first runs inside Frames, when it is set.
    MoveLocalX(node, 1.0f, 0.125f).SetEase(Ease::Linear).OnComplete([&] {
        victim.Kill();
        MoveLocalX(node, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
    });
    victim = MoveLocalX(other, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    // The tween started in the callback does not advance in the same frame, so x is still 1. The
    // next frame brings it halfway to 2, at 1.5.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 0.0f) << "killed before its turn in the same frame";
    Frames(1);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1.5f);
    Frames(1);
    EXPECT_EQ(chained, 1);

    // A sequence that kills itself from its own callback.
    TweenSequence self;
    int after = 0;
    // Both callbacks are due at time 0. Killing the sequence in the first must keep the second
    // from running, even within the same frame.
    self = tweens.NewSequence().AppendCallback([&] { self.Kill(); }).AppendCallback([&] { ++after; });
    Frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenFixture, GetterSetterValuesAndUnscaledTime)
{
    glm::vec4 colour{1, 0, 0, 1};
    glm::quat turn{1, 0, 0, 0};
    // Any value with a getter and a setter can be tweened: the start is read through the one, and
    // the results are written through the other.
    tweens.To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0, 1, 1), 0.25f).SetEase(Ease::Linear);
    tweens.To([&] { return turn; }, [&](const glm::quat& q) { turn = q; }, Node::EulerRotation({0, 90, 0}), 0.25f)
        .SetEase(Ease::Linear);
    glm::vec4 faded{0.2f, 0.3f, 0.4f, 1.0f};
    tweens.AlphaTo([&] { return faded; }, [&](const glm::vec4& c) { faded = c; }, 0.0f, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(colour, glm::vec4(0.5f, 0, 0.5f, 1), 1e-6f)));
    // Rotations are interpolated by angle: halfway to 90 degrees is 45.
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 45.0f, 1e-3f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(faded, glm::vec4(0.2f, 0.3f, 0.4f, 0.5f), 1e-6f))) << "only the alpha moves";

    // From here game time stands still. One frame later the scaled value is still 0, while the
    // unscaled one has covered 0.125 of 0.25 s.
    loop.GetClock().SetTimescale(0.0f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.25f).SetEase(Ease::Linear);
    tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.25f).SetEase(Ease::Linear).SetUnscaled();
    Frames(1);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenFixture, CapacityGrowsWithOneWarning)
{
    EXPECT_EQ(tweens.TweenCapacity(), 500u);
    EXPECT_EQ(tweens.SequenceCapacity(), 250u);
    log::Capture capture;
    float sink = 0.0f;
    std::vector<TweenHandle> handles;
    // Goes past both starting capacities, 500 tweens and 250 sequences. The tweens all write to
    // sink, whose value is not looked at.
    for (int i = 0; i < 600; ++i) {
        handles.push_back(tweens.To([&] { return sink; }, [&](float v) { sink = v; }, 1.0f, 1.0f));
    }
    for (int i = 0; i < 300; ++i) {
        tweens.NewSequence().AppendInterval(1.0f);
    }
    EXPECT_EQ(tweens.ActiveTweenCount(), 600u);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 300u);
    // The warning comes once per kind, not once for each of the 100 tweens and 50 sequences above
    // the limit.
    EXPECT_EQ(capture.Lines().size(), 2u) << "one line for tweens, one for sequences";
    EXPECT_TRUE(capture.Contains("more than 500 tweens"));
    // The first handle dates from before the growth and must still reach its tween afterwards.
    EXPECT_TRUE(handles.front().IsActive());
    EXPECT_TRUE(handles.back().IsActive());
    // 8 frames are the full 1 s, so everything finishes and leaves no active entries.
    Frames(8);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0u);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0u);
}

}  // namespace
}  // namespace tuko::engine
