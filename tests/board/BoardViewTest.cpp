// The turning view: drags, spins and where it comes to rest.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "board/BoardZoom.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "ui/FitCanvasToCamera.h"
#include "engine/scene/Node.h"

namespace tuko::test {
namespace {

// Exercises how the player turns and zooms the view. The first tests set the yaw of rotateHolder
// or feed drags to the board, then step until the spin ends and check that it rests near a
// multiple of thirty degrees. The zoom tests use a fixture with a headless platform: wheel and
// pointer events are injected there, and Pump delivers them and advances a frame. Zoom is read
// both from the board's factor and from the camera's field of view, which narrows as the factor
// grows.
TEST_F(BoardFlow, ViewSnapsNearTheClosestMultipleOfThirtyDegrees)
{
    Prepare(LevelById(101));
    StartAndShow();
    struct Case {
        float from;
        float to;
    };
    // The cases lie on both sides of a midpoint, on one, and below zero: 44 goes down to 30, 46 up
    // to 60, the tie at 15 goes up to 30, and -20 goes to -30.
    for (const Case c : {Case{44.0f, 30.0f}, Case{46.0f, 60.0f}, Case{15.0f, 30.0f}, Case{-20.0f, -30.0f}}) {
        SCOPED_TRACE(c.from);
        Stage().rotateHolder->SetLocalEulerAngles({0.0f, c.from, 0.0f});
        Board().SpinCamera(0.0f, 1.0f);
        for (int i = 0; i < 600 && Board().IsSpinning(); ++i) {
            Step();
        }
        EXPECT_FALSE(Board().IsSpinning());
        float yaw = Stage().rotateHolder->LocalEulerAngles().y;
        float target = c.to;
        // fmod keeps the sign of its input, so 720 is added first: -30 and 330 both become 330 and
        // can be compared.
        yaw = std::fmod(yaw + 720.0f, 360.0f);
        target = std::fmod(target + 720.0f, 360.0f);
        EXPECT_NEAR(yaw, target, 0.15f);
    }
}

TEST_F(BoardFlow, DraggingTurnsTheViewAboutTheBoardAndAReleaseSpinsIt)
{
    Prepare(LevelById(101));
    StartAndShow();
    const glm::vec3 center = Stage().boardCenter->Position();
    const float before = glm::distance(Stage().Camera().GetNode().Position(), center);
    Board().ProcessDragBegin({0.0f, 0.0f});
    Board().ProcessDrag({40.0f, 3.0f});
    const float yaw = Stage().rotateHolder->LocalEulerAngles().y;
    // Only the horizontal 40 shows in the yaw; the vertical 3 has no effect.
    EXPECT_NEAR(yaw, 40.0f * Stage().boardSettings.RotateSpeed, 1e-3f);
    EXPECT_NEAR(glm::distance(Stage().Camera().GetNode().Position(), center), before, 1e-3f) << "the rig swings around the centre";
    Board().ProcessDragEnd({30.0f, 0.0f});
    EXPECT_TRUE(Board().IsSpinning());
    Step();
    EXPECT_GT(Stage().rotateHolder->LocalEulerAngles().y, yaw) << "it keeps turning after the release";
    Board().ProcessDragBegin({0.0f, 0.0f});
    // Checked without a step in between, so the drag itself must end the spin.
    EXPECT_FALSE(Board().IsSpinning()) << "a new drag stops the spin";
    Board().ProcessDragEnd({0.0f, 0.0f});
    for (int i = 0; i < 900 && Board().IsSpinning(); ++i) {
        Step();
    }
    // A rest just short of a multiple leaves a remainder near 30 and not near 0: 59.9 gives 29.9
    // and 60.1 gives 0.1, so both ends are accepted.
    const float rest = std::fmod(Stage().rotateHolder->LocalEulerAngles().y + 720.0f, 30.0f);
    EXPECT_TRUE(rest < 0.15f || rest > 29.85f) << rest;
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

// Zoom: the wheel, a pinch and the keys narrow the camera's view; the island never leaves it.
class BoardZoomFlow : public BoardFlow {
protected:
    void SetUp() override
    {
        BoardFlow::SetUp();
        // A fatal failure inside MakeStage returns only from MakeStage, so this wrapper is needed
        // to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(MakeStage("B"));
        platform = std::make_unique<engine::HeadlessPlatform>(Stage().Camera().ScreenSize());
        // The stage gets a bare pointer while the fixture keeps ownership, so the platform has to
        // outlive the board's use of it.
        Stage().Fit().platform = platform.get();
        Prepare(LevelById(101));
        StartAndShow();
        // Read once the board is shown and before any zoom input, as the usual view the tests
        // compare with.
        baseFieldOfView = Stage().Camera().fieldOfView;
    }
    void TearDown() override
    {
        BoardFlow::TearDown();  // the board lets go of the platform's events first
        platform.reset();
    }
    void Pump()
    {
        // Injected events wait until they are pumped, and the step after that lets the frame act
        // on them.
        platform->PumpEvents();
        Step();
    }
    // Every board tile's centre on the screen, with room for half a tile.
    bool WholeIslandInView() const
    {
        // With no board tiles the loop finds nothing outside and the answer is true, so the result
        // means something only while a board stands.
        const glm::vec2 screen(Stage().Camera().ScreenSize());
        for (const auto& [cell, tile] : Board().GameTileMap()) {
            const glm::vec2 p = ScreenPoint(*tile);
            if (p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<engine::HeadlessPlatform> platform;
    float baseFieldOfView = 0.0f;
};

TEST_F(BoardZoomFlow, TheWheelZoomsWithinLimitsThatKeepTheWholeIslandInViewAtEveryHeading)
{
    platform->InjectWheel(1.0f, {10, 10});
    Pump();
    EXPECT_GT(Board().Zoom().Factor(), 1.0f);
    EXPECT_LT(Stage().Camera().fieldOfView, baseFieldOfView);

    for (int i = 0; i < 40; ++i) {
        platform->InjectWheel(1.0f, {10, 10});
    }
    Pump();
    // Forty notches push the zoom to its limit, which may lie below MaxFactor because the island
    // has to stay in view.
    const float limit = Board().Zoom().Factor();
    EXPECT_LE(limit, BoardZoom::MaxFactor);
    for (const float heading : {0.0f, 30.0f, 45.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(heading);
        // The heading changes while the zoom stays at its limit, so a limit that suits just one
        // heading would fail here.
        Stage().rotateHolder->SetLocalEulerAngles({0.0f, heading, 0.0f});
        Step();
        EXPECT_TRUE(WholeIslandInView());
    }

    platform->InjectWheel(-200.0f, {10, 10});
    Pump();
    // A huge turn outwards must stop exactly at MinFactor, which shows more than the usual view.
    EXPECT_FLOAT_EQ(Board().Zoom().Factor(), BoardZoom::MinFactor);
    EXPECT_GT(Stage().Camera().fieldOfView, baseFieldOfView);

    // The next board starts from the usual view.
    Board().Stop(nullptr, false);
    // Read straight after Stop, with no step between, so Stop itself must restore the view.
    EXPECT_FLOAT_EQ(Stage().Camera().fieldOfView, baseFieldOfView);
    platform->InjectWheel(3.0f, {10, 10});
    Pump();
    EXPECT_FLOAT_EQ(Stage().Camera().fieldOfView, baseFieldOfView) << "no board, no zoom";
}

TEST_F(BoardZoomFlow, TwoFingersPinchTheZoomWithoutTurningTheView)
{
    const float yaw = Stage().rotateHolder->LocalEulerAngles().y;
    platform->InjectWheel(-3.0f, {10, 10});  // room to zoom in by the pinch
    Pump();
    const float before = Board().Zoom().Factor();
    // The fingers start 100 pixels apart and the five moves below bring them to 275 and 425, a gap
    // of 150.
    platform->InjectPointer(engine::PointerAction::Press, {300, 300}, 1);
    platform->InjectPointer(engine::PointerAction::Press, {400, 300}, 2);
    Pump();
    Board().ProcessDragBegin({0, 0});
    for (int i = 1; i <= 5; ++i) {
        platform->InjectPointer(engine::PointerAction::Move, {300.0f - 5.0f * i, 300}, 1);
        platform->InjectPointer(engine::PointerAction::Move, {400.0f + 5.0f * i, 300}, 2);
        Pump();
        // The drag is fed in beside the pinch, and the board has to ignore it while two fingers
        // are down.
        Board().ProcessDrag({5, 0});
    }
    EXPECT_GT(Board().Zoom().Factor(), before);
    EXPECT_TRUE(Board().Zoom().Pinching());
    // The drag ends while both fingers are still down, so its speed must not start a spin either.
    Board().ProcessDragEnd({5, 0});
    platform->InjectPointer(engine::PointerAction::Release, {275, 300}, 1);
    platform->InjectPointer(engine::PointerAction::Release, {425, 300}, 2);
    Pump();
    EXPECT_FALSE(Board().Zoom().Pinching());
    // A second of steps gives an unwanted spin time to show in the yaw.
    StepSeconds(1.0f);
    EXPECT_NEAR(Stage().rotateHolder->LocalEulerAngles().y, yaw, 1e-3f) << "a pinch is not a turn";
}

}  // namespace
}  // namespace tuko::test
