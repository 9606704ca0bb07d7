#pragma once

#include <memory>

#include "foundation/RangeCurve.h"
#include "world/agents/WorldAgentType.h"

namespace tuko {

namespace engine {
class Material;
}

// The tuning of one kind of creature around the island.
struct WorldAgentSettings {
    std::shared_ptr<engine::Material> _fadeMaterial;  // drawn while fading out; reads "Opacity1"
    WorldAgentType _type = WorldAgentType::Flying;
    RangeCurve _height;  // above the water, for swimmers
    RangeCurve _speed;
    float _fadeDuration = 0.5f;

    const std::shared_ptr<engine::Material>& FadeMaterial() const { return _fadeMaterial; }
    WorldAgentType Type() const { return _type; }
    const RangeCurve& Height() const { return _height; }
    const RangeCurve& Speed() const { return _speed; }
    float FadeDuration() const { return _fadeDuration; }
};

}  // namespace tuko
