#pragma once

namespace tuko {

class HubScroller;
class LevelSelectScreen;
class WorldHub;
class WorldSelectScreen;
namespace engine {
class Camera;
class Node;
class PhysicsRaycaster;
}  // namespace engine

// The world and level select screens with their interface, and the view the hubs stand in:
// the scroller's node (the hubs pan with it) and the level manager's world holder under it.
struct SelectScreens {
    WorldSelectScreen* worldSelect = nullptr;
    LevelSelectScreen* levelSelect = nullptr;
    HubScroller* scroller = nullptr;
    engine::Node* hubView = nullptr;      // build the world hub under this
    engine::Node* worldHolder = nullptr;  // the level manager's holder
};

// Screens go under screensRoot (the screen manager's node), the hub view under viewParent,
// centred where the camera looks. The raycaster lets taps reach the hubs; both screens switch it.
SelectScreens BuildSelectScreens(engine::Node& screensRoot, engine::Node& viewParent, engine::Camera& camera,
                                 engine::PhysicsRaycaster& raycaster);

// Gives the world select screen its world hub, with a caption of completed levels under every
// world tile that fades with the screen.
void AttachWorldHub(SelectScreens& screens, WorldHub& hub, const engine::Camera& camera);

}  // namespace tuko
