// The turning view: drags, spins and where it comes to rest.
#include <cmath>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace tuko::test {
namespace {

TEST_F(BoardFlow, ViewSnapsNearTheClosestMultipleOfThirtyDegrees)
{
    Prepare(LevelById(101));
    StartAndShow();
    struct Case {
        float from;
        float to;
    };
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
    EXPECT_NEAR(yaw, 40.0f * Stage().boardSettings.RotateSpeed, 1e-3f);
    EXPECT_NEAR(glm::distance(Stage().Camera().GetNode().Position(), center), before, 1e-3f) << "the rig swings around the centre";
    Board().ProcessDragEnd({30.0f, 0.0f});
    EXPECT_TRUE(Board().IsSpinning());
    Step();
    EXPECT_GT(Stage().rotateHolder->LocalEulerAngles().y, yaw) << "it keeps turning after the release";
    Board().ProcessDragBegin({0.0f, 0.0f});
    EXPECT_FALSE(Board().IsSpinning()) << "a new drag stops the spin";
    Board().ProcessDragEnd({0.0f, 0.0f});
    for (int i = 0; i < 900 && Board().IsSpinning(); ++i) {
        Step();
    }
    const float rest = std::fmod(Stage().rotateHolder->LocalEulerAngles().y + 720.0f, 30.0f);
    EXPECT_TRUE(rest < 0.15f || rest > 29.85f) << rest;
}

}  // namespace
}  // namespace tuko::test
