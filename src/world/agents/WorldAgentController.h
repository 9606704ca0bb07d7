#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "foundation/HexCoordinates.h"
#include "foundation/RandomSource.h"
#include "foundation/SceneSingleton.h"
#include "puzzle/HexMap.h"
#include "world/agents/BoardGround.h"
#include "world/agents/WorldAgentControllerSettings.h"
#include "world/agents/WorldAgentType.h"

namespace tuko {

class WorldAgent;

// The creatures of the current board: lets a few of each kind travel at once, sends them off
// one interval apart, works out each trip (an arc over the island for flyers, a route around
// the rings of decoration hexes for swimmers) and sends the next one an interval after one
// arrives.
class WorldAgentController : public SceneSingleton<WorldAgentController> {
public:
    WorldAgentControllerSettings settings;
    // What the trips are planned on; the board on screen unless set.
    const WorldAgentGround* ground = nullptr;

    void RegisterAgent(WorldAgent& agent);
    void DeregisterAgent(WorldAgent& agent);
    void EnableAgents();
    void DisableAgents();

    void EnableAgent(WorldAgent& agent);
    void DisableAgent(WorldAgent& agent);
    // The trip's board-local points; the returned list is reused by the next call.
    const std::vector<glm::vec3>& GetPath(const WorldAgent& agent);
    // Cost of stepping onto b: no step onto a static object, and far from the board's left
    // edge costs steeply more, so swimmers keep to one side of the island.
    float Cost(HexCoordinates a, HexCoordinates b) const;
    void OnAgentPathComplete(WorldAgent& agent);

    bool IsActive() const { return _isActive; }
    const std::vector<WorldAgent*>& FlyingAgents() const { return _flyingAgents; }
    const std::vector<WorldAgent*>& WaterAgents() const { return _waterAgents; }
    // Where trips are drawn from; unseeded, since nothing of a level depends on them.
    RandomSource& Random() { return _random; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(float deltaTime) override;

private:
    struct Kind {
        std::vector<WorldAgent*>* agents;
        std::int32_t* activeCount;
        std::int32_t* index;
        std::int32_t maximum;
        float interval;
    };
    struct Listening {
        WorldAgent* agent;
        engine::Subscription pathComplete;
        bool active;  // travelling: its arrival counts
    };

    Kind KindOf(WorldAgentType type);
    const WorldAgentGround& Ground() const { return ground ? *ground : _boardGround; }
    glm::vec3 Position(HexCoordinates c) const;
    void GetFlyingPath();
    void GetWaterPath();
    HexCoordinates OutwardDirection(HexCoordinates from) const;
    void Listen(WorldAgent& agent);
    void StopListening(WorldAgent& agent);
    // Sends agent `slot` of a kind's list off after a delay, unless the agents were stopped
    // (or stopped and started again) in the meantime.
    void ScheduleStart(WorldAgentType type, std::int32_t slot, float delay);

    std::vector<WorldAgent*> _flyingAgents;
    std::vector<WorldAgent*> _waterAgents;
    std::vector<glm::vec3> _path;
    std::vector<HexCoordinates> _pathCoordinates;
    std::vector<HexCoordinates> _edge;
    std::vector<HexCoordinates> _ring;
    HexMap<HexCoordinates> _graph;
    std::vector<Listening> _listening;
    bool _isActive = false;
    std::int32_t _activeFlyingAgentCount = 0;
    std::int32_t _activeWaterAgentCount = 0;
    std::int32_t _flyingAgentIndex = 0;
    std::int32_t _waterAgentIndex = 0;
    std::int32_t _offset = 0;
    bool _groundKnown = false;  // _edge and _ring hold the current board's rings
    std::uint32_t _session = 0;  // bumped on every stop, so starts scheduled before it lapse
    BoardGround _boardGround;
    RandomSource _random;
};

}  // namespace tuko
