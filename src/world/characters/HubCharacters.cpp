/*
 * Builds the two characters of a level hub and wraps each in a handle the hub can drive. Stand
 * builds the character under the hub's node, gives it a drop-in pose as its transition, hides it
 * and attaches the handle. From then on the handle passes animator calls straight to the
 * character, while Presence gives the hub the character itself to show and hide.
 */
#include "world/characters/HubCharacters.h"

#include "engine/scene/Node.h"
#include "progression/hubs/LevelHub.h"
#include "ui/SpatialTransitionable.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterCast.h"

namespace tuko {
namespace {

// A character stands about two units tall; on a hub he comes up to a tile's width.
constexpr float kHubCharacterScale = 0.9f;

// Drops in from a little above the tile and lands with a small bounce; jumps back up to leave.
const SpatialTransitionableSettings& DropIn()
{
    // Built on first use and shared by the poses of all hub characters, which receive its address;
    // being static, it outlives them.
    static const SpatialTransitionableSettings settings = [] {
        SpatialTransitionableSettings s;
        s.movementEnabled = true;
        s.movement = {0.0f, 2.5f, 0.0f};
        s.movementShowDuration = 0.45f;
        s.movementHideDuration = 0.3f;
        // The middle key overshoots rest by 6 percent, 0.15 of the 2.5 units, about 0.32 s into
        // the 0.45 s show, and the last key settles it.
        s.movementShowEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.2f}, {0.7f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        s.movementHideEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}});
        return s;
    }();
    return settings;
}

LevelSelectCharacter& Stand(CharacterId id, engine::Node& hub, CharacterCast& cast)
{
    Character& character = cast.Build(id, hub);
    engine::Node& node = character.GetNode();
    node.SetName(id == CharacterId::GoodLevelSelect ? "TukoLevelSelect" : "RuvoLevelSelect");
    node.SetLocalScale(glm::vec3(kHubCharacterScale));
    auto& pose = node.Add<SpatialTransitionable>(&DropIn());
    character.transitionables = {&pose};
    // Hiding comes after the pose is listed in transitionables, so that the pose is part of what
    // gets hidden.
    character.HideInstant();
    return node.Add<LevelSelectCharacter>(character, pose);
}

}  // namespace

Transitionable& LevelSelectCharacter::Presence() { return *_character; }

void LevelSelectCharacter::Play(std::string_view state) { _character->Play(state); }

void LevelSelectCharacter::SetTrigger(std::string_view trigger) { _character->SetTrigger(trigger); }

void LevelSelectCharacter::SetBool(std::string_view name, bool value) { _character->SetBool(name, value); }

// Without the remapping, the handle on a copied hub would still point at the source hub's
// character and pose.
void LevelSelectCharacter::OnCloned(const engine::CloneMap& map)
{
    _character = map.Map(_character);
    _pose = map.Map(_pose);
}

// Overwrites both of the hub's pointers, so call it once per hub.
void AddHubCharacters(LevelHub& hub, CharacterCast& cast)
{
    hub.tuko = &Stand(CharacterId::GoodLevelSelect, hub.GetNode(), cast);
    hub.ruvo = &Stand(CharacterId::EvilLevelSelect, hub.GetNode(), cast);
}

}  // namespace tuko
