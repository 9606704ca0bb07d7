// tuko-sandbox physics: props rain onto a small island of hexagons and knock as they land; a tap
// on a hexagon (through the world camera's physics raycaster) hops it and knocks its props off.

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/PointerHandler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "foundation/HexLayout.h"
#include "sandbox/Sandbox.h"

namespace tuko::sandbox {
namespace {

using namespace engine;

constexpr int TileLayer = static_cast<int>(LayerId::Tile);
constexpr int PropLayer = static_cast<int>(LayerId::Prop);

// The sounds and the channels they play on, alive as long as the scene.
struct SandboxAudio {
    // The channels are handed addresses of clips inside `sounds`, so the clips are members here
    // and last as long as this service does.
    explicit SandboxAudio(Scene& scene) : audio(scene.Service<AudioSystem>()), sounds(content::GameSounds::Synthesize())
    {
        AudioChannel& ambient = audio.CreateChannel("Ambient");
        ambient.SetClip(&sounds.ambient);
        ambient.SetLoop(true);
        ambient.SetVolume(0.6f);
        ambient.Play();
        // Six channels let up to six effects overlap without cutting each other off.
        for (int i = 0; i < 6; ++i) {
            effects.push_back(&audio.CreateChannel("Effect " + std::to_string(i)));
        }
    }

    // Takes the channels in turn: `next` moves on before use, so the first sound plays on channel
    // 1, the fifth on 5 and the sixth on 0. A seventh takes channel 1 again, even if its earlier
    // sound is still playing. The constructor must have filled `effects`, or the modulo would
    // divide by zero.
    void Play(const AudioClip& clip, float volume)
    {
        next = (next + 1) % effects.size();
        effects[next]->SetClip(&clip);
        effects[next]->SetVolume(volume);
        effects[next]->Play();
    }

    AudioSystem& audio;
    content::GameSounds sounds;
    std::vector<AudioChannel*> effects;
    std::size_t next = 0;
};

// Knocks when its body's fall is stopped hard; leaves the scene once it has dropped into the sea.
class Prop final : public Component {
protected:
    void OnStart() override { RequestPhysicsStep(true); }
    void OnPhysicsStep(float) override
    {
        RigidBody* body = GetNode().Get<RigidBody>();
        const float vy = body->Velocity().y;
        // Compares this step's vertical speed with the last one's. A fall at -6 that becomes -0.5
        // has changed by 5.5, so it knocks at volume 6 / 12 = 0.5; from a speed of 12 the volume
        // stays at 1. A prop thrown up from rest makes no sound, because its last speed was not
        // below -2.
        if (_lastVy < -2.0f && vy - _lastVy > 2.0f) {
            auto& sound = GetScene().Service<SandboxAudio>();
            // The first landing has its own sound; later knocks use the other one.
            sound.Play(_landed ? sound.sounds.tileDeselect : sound.sounds.tileUnable, std::min(1.0f, -_lastVy / 12.0f));
            _landed = true;
        }
        // Stored only after the test above, which needs the value from the step before.
        _lastVy = vy;
        if (GetNode().Position().y < -10.0f) {
            // The last thing done in the step, so nothing here uses the node after it is given up.
            GetScene().Destroy(GetNode());
        }
    }

private:
    float _lastVy = 0.0f;
    bool _landed = false;
};

// A tapped hexagon hops, and what lies on it flies outward and up.
class TapHop final : public Component {
public:
    // Starts or restarts the hop, plays its sound and throws the props nearby; OnUpdate then moves
    // the tile. It may be called again while a hop is still running.
    void Hop()
    {
        // A negative time means the tile is at rest, the only moment its height can be taken as
        // the resting one. Reading it on a second tap in mid-hop would make the tile settle higher
        // with every such tap.
        if (_time < 0.0f) {
            _restY = GetNode().LocalPosition().y;
        }
        _time = 0.0f;
        auto& sound = GetScene().Service<SandboxAudio>();
        sound.Play(sound.sounds.tileSelect, 1.0f);
        std::array<Collider*, 8> found{};
        const glm::vec3 centre = GetNode().Position();
        // The mask limits the search to props, so the neighbouring tiles within the radius do not
        // use up the eight slots.
        const std::size_t count = GetScene().Service<PhysicsWorld>().OverlapSphere(centre, 1.0f, found, Layers::Mask(LayerId::Prop));
        for (std::size_t i = count; i-- > 0;) {
            if (RigidBody* body = found[i]->AttachedBody()) {
                glm::vec3 away = body->Position() - centre;
                away.y = 0.0f;
                // A prop exactly above the centre has no outward direction, and normalizing a zero
                // vector would give NaN; it is thrown straight up instead.
                away = glm::length(away) > 1e-5f ? glm::normalize(away) : glm::vec3(0.0f);
                // Comes to 2.4 outward and 3.6 upward.
                body->AddForce(6.0f * glm::vec3(0.4f * away.x, 0.6f, 0.4f * away.z), ForceMode::VelocityChange);
            }
        }
    }

protected:
    void OnStart() override { RequestUpdate(true); }
    void OnUpdate(float dt) override
    {
        if (_time < 0.0f) {
            return;
        }
        _time += dt;
        // Progress from 0 to 1 over 0.35 seconds. Halfway, at 0.175 s, the sine is 1 and the tile
        // is 0.35 above its rest. The clamp makes a long frame end the hop at the resting height
        // instead of carrying the sine below it.
        const float t = std::min(_time / 0.35f, 1.0f);
        glm::vec3 p = GetNode().LocalPosition();
        p.y = _restY + 0.35f * std::sin(t * 3.14159265f);
        GetNode().SetLocalPosition(p);
        // Goes back to the resting state only after the final position is written, so the next Hop
        // reads the right height.
        if (t >= 1.0f) {
            _time = -1.0f;
        }
    }

private:
    float _time = -1.0f;
    float _restY = 0.0f;
};

// Drops a prop every so often above the island.
class PropRain final : public Component {
public:
    // Must hold four meshes, and the material must be set, before the first drop. The index is the
    // `kind` that also picks the collider in OnUpdate.
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::shared_ptr<Material> material;

protected:
    void OnStart() override { RequestUpdate(true); }
    void OnUpdate(float dt) override
    {
        _timer -= dt;
        if (_timer > 0.0f) {
            return;
        }
        // Restarts from the full interval and drops any overshoot, so a frame lets at most one
        // prop fall, however long it took.
        _timer = 0.45f;
        std::uniform_real_distribution<float> spread(-2.5f, 2.5f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const int kind = static_cast<int>(_random() % 4);
        Node& prop = GetScene().CreateNode("Prop");
        prop.SetLayer(PropLayer);
        prop.SetLocalPosition({spread(_random), 9.0f + unit(_random), spread(_random)});
        // With w fixed at 1 the quaternion can never have zero length, so normalizing it always
        // works. The turn is at most 120 degrees, reached when x, y and z are all at an extreme.
        prop.SetLocalRotation(glm::normalize(glm::quat(1.0f, unit(_random), unit(_random), unit(_random))));
        const Mesh& mesh = *meshes[static_cast<std::size_t>(kind)];
        // Each collider has the size of its mesh: the box takes half extents, 0.25 for a 0.5 cube,
        // and the capsule is raised by 0.3, half of the 0.6 it shares with the prism mesh. The
        // hull is built from the mesh's own points.
        switch (kind) {
        case 0: prop.Add<BoxCollider>(glm::vec3(0.25f)); break;
        case 1: prop.Add<SphereCollider>(0.25f); break;
        case 2: prop.Add<CapsuleCollider>(0.15f, 0.6f).SetCenter({0.0f, 0.3f, 0.0f}); break;
        default: prop.Add<ConvexHullCollider>(mesh.positions); break;
        }
        prop.Add<MeshRenderer>(meshes[static_cast<std::size_t>(kind)], material);
        RigidBody& body = prop.Add<RigidBody>(1.0f);
        body.SetAngularVelocity(glm::vec3(unit(_random), unit(_random), unit(_random)) * 4.0f);
        body.SetVelocity({0.0f, -4.0f, 0.0f});
        prop.Add<Prop>();
    }

private:
    float _timer = 0.5f;
    // The fixed seed makes one build drop the same sequence of props in every run.
    std::minstd_rand _random{20240601u};
};

}  // namespace

TUKO_SANDBOX(physics, "props drop onto hexagons, with sound")
{
    Scene& scene = ctx.scene;
    // The result is not needed here; asking for the service runs its constructor, so the ambient
    // loop starts with the scene and not at the first knock.
    scene.Service<SandboxAudio>();

    Node& cameraNode = scene.CreateNode("World Camera");
    cameraNode.SetLocalPosition({0.0f, 9.0f, -11.0f});
    cameraNode.SetLocalEulerAngles({38.0f, 0.0f, 0.0f});
    Camera& camera = cameraNode.Add<Camera>();
    camera.clear = CameraClear::Color;
    camera.backgroundColor = {0.42f, 0.68f, 0.82f, 1.0f};  // the sea
    PhysicsRaycaster& raycaster = cameraNode.Add<PhysicsRaycaster>();
    // Only tiles stop the ray, so a prop lying on a hexagon does not block a tap on it.
    raycaster.eventMask = Layers::Mask(LayerId::Tile);
    // The callback holds references to the camera and the raycaster, so their node must live as
    // long as the dispatcher may call it.
    scene.Service<PointerDispatcher>().AddWorldRaycaster([&camera, &raycaster](const glm::vec2& screenPoint) -> std::optional<WorldHit> {
        const Ray ray = camera.ScreenPointToRay(screenPoint);
        RaycastHit hit;
        if (Node* node = raycaster.Raycast(ray.origin, ray.direction, &hit)) {
            return WorldHit{node, hit.distance};
        }
        return std::nullopt;
    });

    Node& sun = scene.CreateNode("Sun");
    sun.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.Add<DirectionalLight>();

    // Two rings of hexagons around a centre one, the board's spacing (flat-topped, radius 1).
    auto tileMesh = std::make_shared<Mesh>(MeshBuilder::Hexagon(0.96f, 0.5f, 0.05f, {0.55f, 0.78f, 0.42f, 1.0f}, {0.62f, 0.5f, 0.36f, 1.0f}));
    auto tileMaterial = std::make_shared<Material>("Tile");
    Node& island = scene.CreateNode("Island");
    for (int q = -2; q <= 2; ++q) {
        // Keeps q, r and q + r all within -2 to 2, which cuts a hexagon out of the grid. For q =
        // -2, r runs from 0 to 2; for q = 0, from -2 to 2. The columns hold 3, 4, 5, 4 and 3
        // tiles, 19 in all.
        for (int r = std::max(-2, -q - 2); r <= std::min(2, -q + 2); ++r) {
            Node& tile = scene.CreateNode("Tile", &island);
            tile.SetLayer(TileLayer);
            tile.SetLocalPosition(HexLayout::World(HexCoordinates(q, r), 1.0f, -0.5f));
            tile.Add<MeshRenderer>(tileMesh, tileMaterial);
            // The collider has the full radius of 1 while the mesh has 0.96, so the visible gaps
            // between tiles are closed to props and taps.
            tile.Add<HexPrismCollider>(1.0f, 0.5f).SetCenter({0.0f, 0.25f, 0.0f});
            TapHop& hop = tile.Add<TapHop>();
            // The subscription is kept in the context because it would otherwise end with this
            // statement. The handler refers to the tile's own TapHop.
            ctx.Keep(tile.Add<PointerListener>().Click.Subscribe([&hop](const PointerData&) { hop.Hop(); }));
        }
    }

    auto& rain = scene.CreateNode("Prop Rain").Add<PropRain>();
    rain.material = std::make_shared<Material>("Prop", ShaderKind::Lit, glm::vec4(1.0f));
    // The order must match the cases in PropRain::OnUpdate: box, sphere, capsule, hull. A mesh in
    // the wrong place would fall with another shape's collider.
    rain.meshes = {
        std::make_shared<Mesh>(MeshBuilder::Box(glm::vec3(0.5f), {0.85f, 0.45f, 0.3f, 1.0f})),
        std::make_shared<Mesh>(MeshBuilder::Icosphere(0.25f, 1, {0.35f, 0.6f, 0.9f, 1.0f})),
        std::make_shared<Mesh>(MeshBuilder::Prism(8, 0.15f, 0.6f, 0.05f, {0.95f, 0.85f, 0.4f, 1.0f})),
        std::make_shared<Mesh>(MeshBuilder::Icosphere(0.3f, 0, {0.7f, 0.4f, 0.75f, 1.0f}, true)),
    };
}

}  // namespace tuko::sandbox
