#pragma once

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class ParticleSystem;
}

// The scooter sprays only while it flies out of the water; its clip's events say when it
// dives in and when it comes out.
class RuvoScooterController : public engine::Cloneable<RuvoScooterController> {
public:
    engine::ParticleSystem* ps = nullptr;

    // Non-zero: entering the water (spray stops); zero: leaving it (spray starts).
    void OnEnterExitWater(int value);

protected:
    void OnCloned(const engine::CloneMap& map) override { ps = map.Map(ps); }
};

}  // namespace tuko
