/*
 * Checks the camera's conversions between world, viewport and screen space against values worked
 * out by hand, and against their own inverses. The fixture builds a camera on a scene node with a
 * fixed field of view and a 200 by 100 screen; the tests then move the node or narrow the
 * viewport. Viewport and screen points carry their view depth in z, which is what allows a point
 * to be turned back into a world position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace tuko::engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The members build on one another from top to bottom, so their order matters. Node and camera are
// references into the scene.
struct CameraFixture : ::testing::Test {
    FrameLoop loop{0};
    Scene scene{loop};
    Node& node = scene.CreateNode("Camera");
    Camera& camera = node.Add<Camera>();

    void SetUp() override
    {
        camera.fieldOfView = 60.0f;
        camera.nearClip = 0.5f;
        camera.farClip = 100.0f;
        // Gives an aspect of 2 without a window, and makes (100, 50) the centre of the screen.
        camera.SetScreenSizeOverride({200, 100});
    }
};

}  // namespace

TEST_F(CameraFixture, ProjectsAlongForwardWithDepthAsViewDistance)
{
    ExpectNear(camera.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10.0f});
    // The edge of the picture: tan(half fov) * aspect * depth to the right.
    const float halfWidth = std::tan(glm::radians(30.0f)) * 2.0f * 10.0f;
    ExpectNear(camera.WorldToViewportPoint({halfWidth, 0, 10}), {1.0f, 0.5f, 10.0f});
    // The top edge in the middle column: about 5.77 up at depth 10 lands on y = 100, the full
    // screen height, so y grows upwards.
    ExpectNear(camera.WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10}), {100.0f, 100.0f, 10.0f});
}

TEST_F(CameraFixture, LooksDownWithNorthUpAndEastRight)
{
    // A camera above the island looking straight down: +z (north) is up the screen, +x right.
    node.SetLocalPosition({0, 20, 0});
    node.SetLocalEulerAngles({90, 0, 0});
    // A pitch of 90 degrees turns forward to straight down, so the origin lies 20 ahead of the
    // camera.
    ExpectNear(camera.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 20.0f});
    EXPECT_GT(camera.WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({0, 0, 1}).y, 0.5f);
}

TEST_F(CameraFixture, ViewportAndWorldPointsRoundTrip)
{
    node.SetLocalPosition({3, 8, -12});
    node.SetLocalEulerAngles({35, -20, 0});
    node.SetLocalScale({2, 2, 2});  // a scaled rig must not change the picture
    const glm::vec3 points[] = {{0, 0, 0}, {4, 1, -2}, {-6, 0.5f, 9}, {1, -3, 30}};
    for (const glm::vec3& p : points) {
        const glm::vec3 v = camera.WorldToViewportPoint(p);
        // Looser than the default tolerance, since rounding errors add up over the projection and
        // its inverse.
        ExpectNear(camera.ViewportToWorldPoint(v), p, 1e-3f);
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, 1e-3f);
    }
}

TEST_F(CameraFixture, ScreenRaysStartOnTheNearPlaneAndPassThroughTheirPoints)
{
    node.SetLocalPosition({0, 10, -10});
    node.SetLocalEulerAngles({45, 30, 0});
    const Ray center = camera.ScreenPointToRay({100, 50});
    ExpectNear(center.direction, node.Forward());
    ExpectNear(center.origin, node.Position() + node.Forward() * camera.nearClip);
    for (const glm::vec2 s : {glm::vec2(0, 0), glm::vec2(200, 100), glm::vec2(37, 81)}) {
        const Ray ray = camera.ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, kEps);
        const glm::vec3 far = camera.ScreenToWorldPoint({s, 40.0f});
        // The ray starts on the near plane, not at the camera, so the direction is measured from
        // its own origin.
        const glm::vec3 along = glm::normalize(far - ray.origin);
        ExpectNear(along, ray.direction);
    }
}

TEST_F(CameraFixture, ViewportRectMapsScreenPixelsIntoTheCamerasPart)
{
    camera.viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    // Half of 200 by the full 100 is a square, so the aspect follows the viewport and not the
    // screen.
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    // The camera's part starts at x = 100 and is 100 wide: (150 - 100) / 100 = 0.5. Depth passes
    // through unchanged.
    ExpectNear(camera.ScreenToViewportPoint({150, 50, 3}), {0.5f, 0.5f, 3});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {150.0f, 50.0f, 5.0f});
}

TEST_F(CameraFixture, GroundPlaneHitThroughAViewportCorner)
{
    node.SetLocalPosition({0, 10, -10});
    node.SetLocalEulerAngles({55, 0, 0});
    // The upper right corner. The top edge of the view is 55 - 30 = 25 degrees below the horizon
    // at its middle, so this ray still points down and has to hit the ground.
    const Ray ray = camera.ViewportPointToRay({1, 1});
    const auto d = Plane::FromPoint({0, 1, 0}, {0, 0, 0}).Raycast(ray);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(ray.GetPoint(*d).y, 0.0f, 1e-4f);
    // A ray along the ground never meets it.
    EXPECT_FALSE(Plane::FromPoint({0, 1, 0}, {0, 0, 0}).Raycast({{0, 1, 0}, {1, 0, 0}}).has_value());
}
