#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

enum class ParticleShape : std::uint8_t { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class SimulationSpace : std::uint8_t { Local, World };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

// A small CPU particle effect: confetti, a shockwave ring, sparkles, spray, rain. Particles
// live in the node's space (they follow it) or in world space (they stay where they were born).
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    // --- main ---
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    glm::vec2 startLifetime{1.0f, 2.0f};  // random between x and y
    glm::vec2 startSpeed{1.0f, 2.0f};
    glm::vec2 startSize{0.1f, 0.2f};
    glm::vec2 startSpin{0.0f, 0.0f};  // degrees per second
    glm::vec4 startColorA{1.0f};
    glm::vec4 startColorB{1.0f};
    float gravity = 0.0f;  // times 9.81 downwards
    float drag = 0.0f;     // fraction of speed lost per second
    // --- emission ---
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // --- shape (emits along the node's +y) ---
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;
    float coneAngle = 25.0f;
    glm::vec3 boxSize{1.0f};
    // --- over lifetime ---
    float endSize = 1.0f;      // size multiplier reached at the end of life
    float fadeOut = 0.3f;      // last fraction of life that fades to transparent
    bool squares = false;      // flat squares (confetti) instead of soft dots
    BlendMode blend = BlendMode::Transparent;

    void Play();
    // Stops emitting; particles alive finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    std::size_t ParticleCount() const { return _particles.size(); }
    void Simulate(float deltaTime);

    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float rotation;  // degrees
        float spin;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    glm::vec3 WorldPosition(const Particle& p) const;
    // Camera-facing quads for a camera with these world axes.
    const Mesh& BuildMesh(const glm::vec3& cameraRight, const glm::vec3& cameraUp);

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float deltaTime) override { Simulate(deltaTime); }

private:
    float Random(glm::vec2 range);
    void SpawnOne();

    std::vector<Particle> _particles;
    std::minstd_rand _random;
    Mesh _mesh;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    std::size_t _nextBurst = 0;
    bool _playing = false;
};

}  // namespace tuko::engine
