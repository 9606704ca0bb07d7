#pragma once

#include <memory>

namespace tuko {

namespace engine {
class Material;
}

// The tuning of one waterway creature.
struct TileAgentSettings {
    // Shown while the creature fades in or out; its shader reads "Opacity1".
    std::shared_ptr<engine::Material> fadeMaterial;
    float _speed = 1.0f;          // water pieces per second
    float _rotationEase = 10.0f;  // share of the remaining turn per second
    float _fadeDistance = 0.33f;  // the fade-out starts this far (in pieces) before the route's end
    float _fadeDuration = 0.5f;   // seconds

    const std::shared_ptr<engine::Material>& FadeMaterial() const { return fadeMaterial; }
    float Speed() const { return _speed; }
    float RotationEase() const { return _rotationEase; }
    float FadeDistance() const { return _fadeDistance; }
    float FadeDuration() const { return _fadeDuration; }
};

}  // namespace tuko
