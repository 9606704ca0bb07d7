/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Simulate() emits what
 * bursts and rate call for, then moves, ages and removes particles; BuildMesh() rebuilds one
 * reused mesh from those left. Particle positions and velocities are kept in the chosen simulation
 * space, so gravity, spawning and drawing each convert through the node's matrix where needed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

namespace {
// Effects need variety, not reproducibility; each system gets its own stream.
std::uint32_t NextSeed()
{
    // The state carries over between calls, so systems built one after another start from
    // different seeds.
    static std::uint32_t seed = 12345;
    seed = seed * 1664525u + 1013904223u;
    return seed | 1u;
}
}  // namespace

ParticleSystem::ParticleSystem() : _random(NextSeed()) {}

// Copies the settings but no running state: the clone starts stopped and empty with its own random
// stream, and plays once enabled if playOnAwake is set.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem>(other), duration(other.duration), looping(other.looping), playOnAwake(other.playOnAwake),
      simulationSpace(other.simulationSpace), maxParticles(other.maxParticles), startLifetime(other.startLifetime),
      startSpeed(other.startSpeed), startSize(other.startSize), startSpin(other.startSpin), startColorA(other.startColorA),
      startColorB(other.startColorB), gravity(other.gravity), drag(other.drag), rateOverTime(other.rateOverTime),
      bursts(other.bursts), shape(other.shape), radius(other.radius), coneAngle(other.coneAngle), boxSize(other.boxSize),
      endSize(other.endSize), fadeOut(other.fadeOut), squares(other.squares), blend(other.blend), _random(NextSeed())
{
}

void ParticleSystem::OnCreate()
{
    RequestUpdate(true);
}

void ParticleSystem::OnEnable()
{
    GetScene().Service<RenderRegistry>().particles.Add(this);
    // A system that is still playing when enabled again carries on with its cycle instead of
    // restarting.
    if (playOnAwake && !_playing) {
        Play();
    }
}

void ParticleSystem::OnDisable() { GetScene().Service<RenderRegistry>().particles.Remove(this); }

float ParticleSystem::Random(glm::vec2 range)
{
    const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    return range.x + (range.y - range.x) * u;
}

void ParticleSystem::Play()
{
    // Calling this while already playing changes nothing; only a stopped system starts its cycle
    // and bursts from the beginning.
    if (!_playing) {
        _playing = true;
        _cycleTime = 0.0f;
        _emitCarry = 0.0f;
        _nextBurst = 0;
    }
}

void ParticleSystem::Stop(bool clear)
{
    _playing = false;
    if (clear) {
        _particles.clear();
    }
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) {
        SpawnOne();
    }
}

void ParticleSystem::SpawnOne()
{
    // At the cap new particles are dropped silently; living ones are not replaced.
    if (static_cast<int>(_particles.size()) >= maxParticles) {
        return;
    }
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    const float angle = Random({0.0f, glm::two_pi<float>()});
    switch (shape) {
    case ParticleShape::Point: break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        // Drawing the height evenly and deriving the ring radius from it spreads directions evenly
        // over the sphere; an even polar angle would crowd the poles. Starting at 0 instead of -1
        // leaves the upper half.
        const float z = Random({shape == ParticleShape::Sphere ? -1.0f : 0.0f, 1.0f});
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = glm::vec3(r * std::cos(angle), z, r * std::sin(angle));
        position = direction * radius * Random({0.0f, 1.0f});
        break;
    }
    case ParticleShape::Cone: {
        // The clamp stays below 90 degrees, where the tangent grows without bound.
        const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
        // The square root spreads points evenly over the disc's area; without it they would bunch
        // at the centre.
        const float r = std::sqrt(Random({0.0f, 1.0f}));
        const glm::vec2 disc(r * std::cos(angle), r * std::sin(angle));
        position = glm::vec3(disc.x * radius, 0.0f, disc.y * radius);
        // The same disc point sets position and lean, so the centre goes straight up and the rim
        // leans by the full angle: at 45 degrees spread is 1, and a rim point (1, 0) gives (1, 1,
        // 0) before normalizing.
        direction = glm::normalize(glm::vec3(disc.x * spread, 1.0f, disc.y * spread));
        break;
    }
    case ParticleShape::Box:
        position = glm::vec3(Random({-0.5f, 0.5f}), Random({-0.5f, 0.5f}), Random({-0.5f, 0.5f})) * boxSize;
        break;
    case ParticleShape::Circle:
        direction = glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
        position = direction * radius;
        break;
    }
    Particle p{};
    p.velocity = direction * Random(startSpeed);
    p.position = position;
    if (simulationSpace == SimulationSpace::World) {
        const glm::mat4& m = GetNode().WorldMatrix();
        p.position = glm::vec3(m * glm::vec4(position, 1.0f));
        // The 3x3 part turns and scales the velocity but leaves out the node's translation.
        p.velocity = glm::mat3(m) * p.velocity;
    }
    p.color = glm::mix(startColorA, startColorB, Random({0.0f, 1.0f}));
    p.size = Random(startSize);
    p.rotation = Random({0.0f, 360.0f});
    p.spin = Random(startSpin);
    // Kept above zero because BuildMesh() divides age by lifetime.
    p.lifetime = std::max(Random(startLifetime), 0.01f);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f) {
        return;
    }
    if (_playing) {
        const float cycleEnd = _cycleTime + dt;
        // The cursor only moves forward, so bursts must be listed by rising time; a late entry
        // placed first holds back those behind it.
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= cycleEnd) {
            if (bursts[_nextBurst].time >= _cycleTime || _cycleTime == 0.0f) {
                Emit(bursts[_nextBurst].count);
            }
            ++_nextBurst;
        }
        // The fraction left over carries to the next step, so low rates still emit. At 10 per
        // second and 0.016 s steps each adds 0.16; the seventh reaches 1.12, emits one and keeps
        // 0.12.
        _emitCarry += rateOverTime * dt;
        const int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
        _cycleTime = cycleEnd;
        if (_cycleTime >= duration) {
            if (looping) {
                _cycleTime = std::fmod(_cycleTime, std::max(duration, 0.001f));
                _nextBurst = 0;
                while (_nextBurst < bursts.size() && bursts[_nextBurst].time < _cycleTime) {
                    ++_nextBurst;
                }
            } else {
                _playing = false;
            }
        }
    }
    glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
    if (simulationSpace == SimulationSpace::Local) {
        // World-down gravity is brought into the node's axes, so particles still fall straight
        // down when the node is tilted.
        g = glm::inverse(glm::mat3(GetNode().WorldMatrix())) * g;
    }
    // Clamped so a long step stops particles instead of reversing them: drag 2 over 0.6 s would
    // give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const
{
    if (simulationSpace == SimulationSpace::World) {
        return p.position;
    }
    return glm::vec3(GetNode().WorldMatrix() * glm::vec4(p.position, 1.0f));
}

const Mesh& ParticleSystem::BuildMesh(const glm::vec3& right, const glm::vec3& up)
{
    _mesh.positions.clear();
    _mesh.colors.clear();
    _mesh.uvs.clear();
    _mesh.normals.clear();
    _mesh.indices.clear();
    // World-space particles ignore the node's scale here; local ones take it from the length of
    // its x axis alone.
    const float scale = simulationSpace == SimulationSpace::Local ? glm::length(glm::vec3(GetNode().WorldMatrix()[0])) : 1.0f;
    for (const Particle& p : _particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the edge length, as corners are offset from the centre. Size 0.2 with endSize 0 at
        // half life gives 0.05.
        const float size = p.size * (1.0f + (endSize - 1.0f) * life) * scale * 0.5f;
        glm::vec4 color = p.color;
        if (fadeOut > 0.0f && life > 1.0f - fadeOut) {
            // With fadeOut 0.3, alpha is untouched up to 0.7 of life; at 0.85 it is 0.15 / 0.3, or
            // half.
            color.a *= std::clamp((1.0f - life) / fadeOut, 0.0f, 1.0f);
        }
        const float a = glm::radians(p.rotation);
        const glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * size;
        const glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * size;
        const glm::vec3 c = WorldPosition(p);
        const auto base = static_cast<std::uint32_t>(_mesh.positions.size());
        _mesh.positions.insert(_mesh.positions.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
        _mesh.uvs.insert(_mesh.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        _mesh.colors.insert(_mesh.colors.end(), 4, color);
        // Two triangles per quad, wound clockwise as seen by the camera whose axes were passed in.
        for (const std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) {
            _mesh.indices.push_back(base + k);
        }
    }
    _mesh.MarkChanged();
    return _mesh;
}

}  // namespace tuko::engine
