/*
 * Assembles character rigs, prop templates and the smash's particle ring from procedural meshes.
 * The two body mesh sets are made once in the constructor and chosen by id for each build, and one
 * material serves every character and prop. Builds return references or pointers to components
 * living on scene nodes, so the nodes must outlast their use.
 */
#include "world/characters/CharacterCast.h"

#include "content/characters/CharacterAnimations.h"
#include "content/models/CharacterMeshes.h"
#include "content/models/PropMeshes.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {

namespace {

// Makes a fresh copy on each call, so a renderer's mesh does not depend on the lifetime of the
// source.
std::shared_ptr<engine::Mesh> Share(const engine::Mesh& mesh) { return std::make_shared<engine::Mesh>(mesh); }

const engine::AnimatorController& GraphOf(const content::CharacterAnimations& animations, CharacterId id)
{
    switch (id) {
    case CharacterId::EvilGame: return animations.EvilGame();
    case CharacterId::EvilWindow: return animations.EvilWindow();
    case CharacterId::GoodLevelSelect: return animations.GoodHub();
    case CharacterId::EvilLevelSelect: return animations.EvilHub();
    // Both of Tuko's window roles break out to the shared return below, so they run on the same
    // graph.
    case CharacterId::GoodWindow:
    case CharacterId::TutorialGoodWindow: break;
    }
    return animations.GoodWindow();
}

bool IsRuvo(CharacterId id)
{
    return id == CharacterId::EvilGame || id == CharacterId::EvilWindow || id == CharacterId::EvilLevelSelect;
}

}  // namespace

// The scene and animations are held by reference and must outlive this object.
CharacterCast::CharacterCast(engine::Scene& scene, const content::CharacterAnimations& animations)
    : _scene(scene),
      _animations(animations),
      _material(std::make_shared<engine::Material>("Character", engine::ShaderKind::Lit)),
      _tuko(std::make_unique<models::CharacterBodyMeshes>(models::TukoBody())),
      _ruvo(std::make_unique<models::CharacterBodyMeshes>(models::RuvoBody()))
{
}

CharacterCast::~CharacterCast() = default;

Character& CharacterCast::Build(CharacterId id, engine::Node& parent)
{
    const models::CharacterBodyMeshes& meshes = IsRuvo(id) ? *_ruvo : *_tuko;
    engine::Node& root = _scene.CreateNode(IsRuvo(id) ? "Ruvo" : "Tuko", &parent);
    // The position is local to the node above: the hand's offset is measured from ArmR, not from
    // the root.
    const auto bone = [&](const char* name, engine::Node& under, const engine::Mesh& mesh, glm::vec3 at) -> engine::Node& {
        engine::Node& node = _scene.CreateNode(name, &under);
        node.SetLocalPosition(at);
        node.Add<engine::MeshRenderer>(Share(mesh), _material);
        return node;
    };
    engine::Node& body = bone("Body", root, meshes.body, glm::vec3(0.0f));
    bone("Head", body, meshes.head, meshes.headAt);
    bone("ArmL", body, meshes.armL, meshes.armLAt);
    engine::Node& armR = bone("ArmR", body, meshes.armR, meshes.armRAt);
    bone("Hand", armR, meshes.hand, meshes.handAt);
    // Done after the last bone is created, so that the whole rig gets the parent's layer.
    root.SetLayerRecursively(parent.Layer());

    // Added before the Character, whose OnCreate looks for an animator on this same node. The
    // animator is given the address of a graph owned by the animations.
    root.Add<engine::Animator>(&GraphOf(_animations, id));
    return root.Add<Character>(id);
}

std::vector<EvilPropEntry> CharacterCast::BuildProps()
{
    std::vector<EvilPropEntry> entries;
    for (const models::PropMesh& prop : models::PropMeshes()) {
        engine::Node& node = _scene.CreateTemplate(prop.name);
        node.SetLayer(static_cast<int>(engine::LayerId::Prop));
        node.Add<engine::MeshRenderer>(Share(prop.mesh), _material);
        node.Add<engine::BoxCollider>(prop.halfExtents);
        auto& body = node.Add<engine::RigidBody>(1.0f, true);
        // Rained props hit the thin tiles at 30 units a second.
        body.SetContinuousCollision(glm::min(prop.halfExtents.x, glm::min(prop.halfExtents.y, prop.halfExtents.z)) * 0.3f);
        EvilProp& evil = node.Add<EvilProp>();
        entries.push_back({&evil, 1.0f, prop.themes});
    }
    return entries;
}

engine::ParticleSystem& CharacterCast::BuildShockwave(engine::Node& parent)
{
    engine::Node& node = _scene.CreateNode("Shockwave", &parent);
    auto& ring = node.Add<engine::ParticleSystem>();
    ring.looping = false;
    ring.playOnAwake = false;
    ring.duration = 0.6f;
    // World space leaves the particles where they were emitted even if the parent moves on.
    ring.simulationSpace = engine::SimulationSpace::World;
    ring.startLifetime = {0.45f, 0.6f};
    ring.startSpeed = {5.0f, 6.0f};
    ring.startSize = {0.25f, 0.35f};
    ring.startColorA = glm::vec4(1.0f, 0.95f, 0.8f, 0.9f);
    ring.startColorB = glm::vec4(0.95f, 0.85f, 0.65f, 0.8f);
    ring.drag = 2.5f;
    ring.rateOverTime = 0.0f;
    // With a rate of zero, this burst of 64 at time 0 is the whole effect, and it needs an
    // explicit start because playOnAwake is off.
    ring.bursts = {{0.0f, 64}};
    ring.shape = engine::ParticleShape::Circle;
    ring.radius = 0.4f;
    ring.endSize = 2.0f;
    return ring;
}

}  // namespace tuko
