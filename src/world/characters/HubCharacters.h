#pragma once

#include "engine/scene/Component.h"
#include "progression/hubs/HubCharacter.h"

namespace tuko {

class CharacterCast;
class Character;
class LevelHub;

// Tuko or Ruvo standing on a level hub: the hub's handle on a Character, whose show drops the
// character in from above onto its tile (its animator plays "Appear" on top of that).
class LevelSelectCharacter : public engine::Cloneable<LevelSelectCharacter>, public HubCharacter {
public:
    LevelSelectCharacter() = default;
    LevelSelectCharacter(Character& character, SpatialTransitionable& pose) : _character(&character), _pose(&pose) {}

    Character& GetCharacter() const { return *_character; }

    Transitionable& Presence() override;
    SpatialTransitionable& Pose() override { return *_pose; }
    void Play(std::string_view state) override;
    void SetTrigger(std::string_view trigger) override;
    void SetBool(std::string_view name, bool value) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    Character* _character = nullptr;
    SpatialTransitionable* _pose = nullptr;
};

// Gives a hub a Tuko and a Ruvo of its own, hidden, under the hub's node: they go when the hub
// goes. The hub places them on its tiles before every show.
void AddHubCharacters(LevelHub& hub, CharacterCast& cast);

}  // namespace tuko
