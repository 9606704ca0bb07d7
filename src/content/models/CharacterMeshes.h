#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace tuko::models {

// One character's body parts, each modelled about the joint it turns on, so the rig's bones
// (content/characters/CharacterAnimations) can drive them. Sizes are in window units: a
// character stands about 2 units tall.
struct CharacterBodyMeshes {
    engine::Mesh body;  // hips to shoulders, standing on y = 0
    engine::Mesh head;  // from the neck up
    engine::Mesh armL;  // hanging down from the shoulder
    engine::Mesh armR;
    engine::Mesh hand;  // the fist at the end of the right arm
    // Where the bones sit on their parents.
    glm::vec3 headAt{0.0f};
    glm::vec3 armLAt{0.0f};
    glm::vec3 armRAt{0.0f};
    glm::vec3 handAt{0.0f};
};

// Tuko: round, teal and cheerful, with a leaf on his head. Ruvo: the same family build, but
// red-brown, broader and hunched, with horns and a scowl.
CharacterBodyMeshes TukoBody();
CharacterBodyMeshes RuvoBody();

}  // namespace tuko::models
