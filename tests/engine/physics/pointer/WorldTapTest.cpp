/*
 * Follows a tap from a screen point to the click on a component in the world. The dispatcher hands
 * each point to a callback, which turns it into a camera ray, lets the physics raycaster find the
 * node and returns it with its distance, or nothing on a miss. Listeners on two tiles count the
 * clicks they receive.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/PointerHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// The wiring the game does: the camera's screen-point ray through the physics raycaster.
TEST(WorldTap, ATapOnAColliderReachesTheComponentUnderIt)
{
    FrameLoop loop(0);
    Scene scene(loop);
    Node& cameraNode = scene.CreateNode("World Camera");
    // Ten up, ten back and pitched 45° down, the camera looks straight at the origin, where tile A
    // stands.
    cameraNode.SetLocalPosition({0, 10, -10});
    cameraNode.SetLocalEulerAngles({45, 0, 0});
    Camera& camera = cameraNode.Add<Camera>();
    // A fixed size makes the screen points independent of any real window.
    camera.SetScreenSizeOverride({540, 960});
    PhysicsRaycaster& raycaster = cameraNode.Add<PhysicsRaycaster>();
    raycaster.eventMask = Layers::Mask(LayerId::Tile);
    PointerDispatcher& dispatcher = scene.Service<PointerDispatcher>();
    dispatcher.AddWorldRaycaster([&](const glm::vec2& point) -> std::optional<WorldHit> {
        const Ray ray = camera.ScreenPointToRay(point);
        RaycastHit hit;
        if (Node* node = raycaster.Raycast(ray.origin, ray.direction, &hit)) {
            return WorldHit{node, hit.distance};
        }
        return std::nullopt;
    });

    int clicksA = 0;
    int clicksB = 0;
    Node& a = scene.CreateNode("Tile A");
    a.SetLayer(static_cast<int>(LayerId::Tile));
    a.Add<HexPrismCollider>(1.0f, 0.5f);
    const auto onClickA = a.Add<PointerListener>().Click.Subscribe([&](const PointerData&) { ++clicksA; });
    Node& b = scene.CreateNode("Tile B");
    b.SetLayer(static_cast<int>(LayerId::Tile));
    b.SetLocalPosition({3, 0, 0});
    b.Add<HexPrismCollider>(1.0f, 0.5f);
    const auto onClickB = b.Add<PointerListener>().Click.Subscribe([&](const PointerData&) { ++clicksB; });

    // Projects a world point to the screen, so the dispatcher has to find its own way back to the
    // tile through the ray.
    const auto tap = [&](const glm::vec3& world) {
        const glm::vec2 point(camera.WorldToScreenPoint(world));
        dispatcher.Process({PointerAction::Press, 0, point, {}});
        dispatcher.Process({PointerAction::Release, 0, point, {}});
    };
    // 0.25 is the top face of a tile 0.5 high.
    tap({0, 0.25f, 0});
    tap({3, 0.25f, 0});
    tap({3, 0.25f, 0});
    // The tiles cover x from -1 to 1 and from 2 to 4, so this tap meets neither and no count
    // changes.
    tap({-4, 0, 0});  // the sea
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 2);

    raycaster.SetEnabled(false);  // a hub that is not fully shown
    tap({0, 0.25f, 0});
    EXPECT_EQ(clicksA, 1);
}

}  // namespace
}  // namespace tuko::engine
