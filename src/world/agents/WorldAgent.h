#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "foundation/QuadraticBezierCurve.h"
#include "world/agents/CatmullRomChain.h"
#include "world/agents/WorldAgentType.h"

namespace tuko {

struct WorldAgentSettings;

namespace engine {
class MeshRenderer;
}

// One creature around the island: follows its trip's curve, board-local, and can fade out
// when the board goes. The controller decides when it travels and where.
class WorldAgent : public engine::Cloneable<WorldAgent> {
public:
    WorldAgent() = default;
    explicit WorldAgent(const WorldAgentSettings* settings) : _settings(settings) {}
    WorldAgent(const WorldAgent& other);

    WorldAgentType Type() const;
    const WorldAgentSettings* Settings() const { return _settings; }

    // Travelling and visible. Not the component's own switch: a hidden creature keeps its
    // component, so the controller can send it off again.
    void SetEnabled(bool value);
    bool IsTravelling() const { return _enabled; }

    // Starts a trip over these board-local points; a route too short to follow ends at once.
    // preview: the slowest speed and always the smooth route (select screens).
    void SetPath(const std::vector<glm::vec3>& points, bool preview);
    void UpdateAgent();
    // Room for trips of up to `points` points, so starting one allocates nothing.
    void ReservePath(std::size_t points);
    void FadeOut();

    // Start the curve over at its end instead of ending the trip (select screens).
    bool Loops() const { return _loop; }
    void SetLoops(bool loop) { _loop = loop; }
    float Progression() const { return _pathProgression; }
    float Speed() const { return _currentSpeed; }
    float CurrentHeight() const { return _currentHeight; }
    const std::vector<glm::vec3>& CurrentPath() const { return _currentPath; }
    engine::MeshRenderer* Renderer() const { return _renderer; }

    engine::Event<WorldAgent&> PathComplete;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    const ISpline& Curve() const;
    void Place();
    void SetOpacity(float opacity);

    const WorldAgentSettings* _settings = nullptr;
    engine::MeshRenderer* _renderer = nullptr;
    std::vector<glm::vec3> _currentPath;
    bool _enabled = false;
    bool _smoothRoute = false;  // which of the two curves the trip follows
    QuadraticBezierCurve _arc;
    CatmullRomChain _route;
    float _currentHeight = 0.0f;
    float _currentSpeed = 0.0f;
    float _pathProgression = 1.0f;
    bool _loop = false;
    int _alphaId = 0;
    float _fadeTime = -1.0f;  // seconds into the fade; negative while not fading
};

}  // namespace tuko
