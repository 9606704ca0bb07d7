/*
 * Gives the hub tests a small running world: a preference store, a scene with its frame loop,
 * plain art, and a camera whose screen points are turned into hits on hub tiles. A tap projects a
 * tile's top to the screen and sends a press and release there, and the dispatcher then casts a
 * ray back through the same camera. Time moves only when a test calls Run. Derived fixtures must
 * run this set-up before they use the art or the camera.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/canvas/PointerDispatcher.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "foundation/GameLoop.h"
#include "progression/LevelManager.h"
#include "progression/hubs/HubArt.h"
#include "progression/hubs/HubCharacter.h"

namespace tuko::testing {

// Stands in for Tuko or Ruvo: a shape that shows and hides, and a record of what it was told.
class FakeCharacter : public HubCharacter {
public:
    FakeCharacter(engine::Scene& scene, const char* name, const SpatialTransitionableSettings& show)
    {
        node = &scene.CreateNode(name);
        node->Add<engine::MeshRenderer>();
        spatial = &node->Add<SpatialTransitionable>(&show);
    }
    // Presence and pose are one component, so a test that reads its state sees what the hub did
    // through either.
    Transitionable& Presence() override { return *spatial; }
    SpatialTransitionable& Pose() override { return *spatial; }
    void Play(std::string_view state) override { calls.push_back("Play " + std::string(state)); }
    void SetTrigger(std::string_view trigger) override { calls.push_back("Trigger " + std::string(trigger)); }
    // Recorded as one text such as "Bool Celebrate true", which Told must match in full.
    void SetBool(std::string_view name, bool value) override
    {
        calls.push_back("Bool " + std::string(name) + (value ? " true" : " false"));
    }
    bool Told(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    engine::Node* node = nullptr;
    SpatialTransitionable* spatial = nullptr;
    std::vector<std::string> calls;
};

// A scene with the progress store, a level manager over a given catalogue, the plain hub art,
// and a world camera whose taps reach hub tiles through the physics raycaster.
class HubScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::Use(store);
        art = HubArt::Plain(artHolder);
        engine::Node& cameraNode = scene.CreateNode("World Camera");
        // From height 8, a pitch of 60 degrees meets the ground 8 / tan 60 = 4.6 further on, so
        // the view centres near x 3, z 0, midway along a hub that runs from x 0 to 6.
        cameraNode.SetLocalPosition({3.0f, 8.0f, -4.6f});
        cameraNode.SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
        camera = &cameraNode.Add<engine::Camera>();
        // The frame tick drives the event scheduler; the collected item flies to this camera.
        scene.CreateNode("Game Loop").AddWith<GameLoop>([&cameraNode](GameLoop& l) { l.worldCamera = &cameraNode; });
        // Fixes the screen size, so projecting a tile and casting the ray back use the same
        // measures without a window.
        camera->SetScreenSizeOverride({540, 960});
        raycaster = &cameraNode.Add<engine::PhysicsRaycaster>();
        // Rays see the hub layer alone; nodes on other layers neither catch nor block a tap.
        raycaster->eventMask = engine::Layers::Mask(engine::LayerId::Hub);
        scene.Service<engine::PointerDispatcher>().AddWorldRaycaster([this](const glm::vec2& point) -> std::optional<engine::WorldHit> {
            const engine::Ray ray = camera->ScreenPointToRay(point);
            engine::RaycastHit hit;
            if (engine::Node* node = raycaster->Raycast(ray.origin, ray.direction, &hit)) {
                return engine::WorldHit{node, hit.distance};
            }
            // An empty result tells the dispatcher that the point met nothing.
            return std::nullopt;
        });
    }

    // Leaves the spawn hook unset, so the manager makes no hub and each test builds its own.
    LevelManager& StartProgress() { return scene.CreateNode("Level Manager").AddWith<LevelManager>([](LevelManager&) {}, catalogue); }

    void Run(float seconds, float dt = 1.0f / 60.0f)
    {
        // The added half rounds to the nearest frame: 3 seconds at 1/60 give 180 steps even when
        // the float quotient falls just short of that.
        for (int frames = static_cast<int>(seconds / dt + 0.5f); frames > 0; --frames) {
            loop.Step(dt);
        }
    }

    // A press and release at the point on screen where the node's top appears.
    void Tap(const engine::Node& node)
    {
        // Aims at the upper face because the camera looks down at a slant; the node's own position
        // lies a tile height lower.
        const glm::vec3 top = node.Position() + glm::vec3(0.0f, art.tileHeight, 0.0f);
        const glm::vec2 point(camera->WorldToScreenPoint(top));
        auto& dispatcher = scene.Service<engine::PointerDispatcher>();
        // Both events carry pointer 0 and the same point, with no frame between them, so they read
        // as a tap and not as a drag.
        dispatcher.Process({engine::PointerAction::Press, 0, point, {}});
        dispatcher.Process({engine::PointerAction::Release, 0, point, {}});
    }

    static void CompleteHubTutorial() { GameConfig::SetBool(GameDataIds::HasCompletedLevelHubTutorial, true); }

    engine::PreferenceStore store;
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    // Made from the scene by its initialiser, so it must stay below it.
    engine::Node& artHolder = scene.CreateNode("Hub Art");
    HubArt art;
    engine::Camera* camera = nullptr;
    engine::PhysicsRaycaster* raycaster = nullptr;
    WorldCatalogue catalogue;
};

inline LevelData Level(int id, int difficulty = 0)
{
    LevelData level;
    level._id = id;
    level.difficultyRating = difficulty;
    return level;
}

}  // namespace tuko::testing
