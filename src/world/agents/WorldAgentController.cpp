#include "world/agents/WorldAgentController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "foundation/EventScheduler.h"
#include "puzzle/HexPathfinder.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentSettings.h"

namespace tuko {

namespace {

constexpr int FlightReach = 8;  // hexes out from the origin at both ends of a flight
constexpr int SeaLeg = 6;       // hexes of open sea before and after a swimmer's ring route

}  // namespace

void WorldAgentController::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

void WorldAgentController::OnDestroy()
{
    DisableAgents();
    _listening.clear();
    SceneSingleton::OnDestroy();
}

WorldAgentController::Kind WorldAgentController::KindOf(WorldAgentType type)
{
    if (type == WorldAgentType::Flying) {
        return {&_flyingAgents, &_activeFlyingAgentCount, &_flyingAgentIndex, settings.MaxSimultaneousFlyingAgents(),
                settings.FlyingAgentInterval()};
    }
    return {&_waterAgents, &_activeWaterAgentCount, &_waterAgentIndex, settings.MaxSimultaneousWaterAgents(),
            settings.WaterAgentInterval()};
}

void WorldAgentController::RegisterAgent(WorldAgent& agent)
{
    const WorldAgentType type = agent.Type();
    if (!agent.Settings() || (type != WorldAgentType::Flying && type != WorldAgentType::Waterbound)) {
        return;
    }
    std::vector<WorldAgent*>& list = *KindOf(type).agents;
    if (std::find(list.begin(), list.end(), &agent) != list.end()) {
        return;
    }
    list.push_back(&agent);
    // Subscribed for as long as it is registered and heeded only while it travels, so trips
    // starting and ending add and drop no handlers.
    engine::Subscription pathComplete = agent.PathComplete.Subscribe([this](WorldAgent& a) {
        for (const Listening& l : _listening) {
            if (l.agent == &a && l.active) {
                OnAgentPathComplete(a);
                return;
            }
        }
    });
    _listening.push_back({&agent, std::move(pathComplete), false});
}

void WorldAgentController::DeregisterAgent(WorldAgent& agent)
{
    for (auto it = _listening.begin(); it != _listening.end(); ++it) {
        if (it->agent == &agent) {
            _listening.erase(it);
            break;
        }
    }
    std::erase(_flyingAgents, &agent);
    std::erase(_waterAgents, &agent);
}

void WorldAgentController::EnableAgents()
{
    _isActive = true;
    // The rings stay as they are while the board is up, so the trips read them once.
    Ground().GetOuterEdgeCoordinates(_edge);
    Ground().GetRingCoordinates(_ring);
    _groundKnown = true;
    // No route is longer than the rings and the two legs of open sea, so no trip of this
    // board needs more room than this.
    const std::size_t longest = _ring.size() + 2 * SeaLeg + 2;
    _path.reserve(longest);
    _pathCoordinates.reserve(longest);
    for (WorldAgent* agent : _waterAgents) {
        agent->ReservePath(longest);
    }
    for (const WorldAgentType type : {WorldAgentType::Flying, WorldAgentType::Waterbound}) {
        const Kind kind = KindOf(type);
        const std::vector<WorldAgent*>& list = *kind.agents;
        const auto limit = std::min(static_cast<std::int32_t>(list.size()), kind.maximum);
        float delay = 0.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (*kind.activeCount < limit) {
                ++*kind.activeCount;
                ++*kind.index;
                ScheduleStart(type, static_cast<std::int32_t>(i), delay);
                delay += kind.interval;
            } else {
                DisableAgent(*list[i]);
            }
        }
    }
}

void WorldAgentController::DisableAgents()
{
    _isActive = false;
    ++_session;
    _flyingAgentIndex = _waterAgentIndex = 0;
    _activeFlyingAgentCount = _activeWaterAgentCount = 0;
    for (Listening& l : _listening) {
        l.active = false;
    }
    _groundKnown = false;
}

void WorldAgentController::ScheduleStart(WorldAgentType type, std::int32_t slot, float delay)
{
    // Two words, so the callback fits the scheduler's small-function buffer.
    const std::uint64_t key = (static_cast<std::uint64_t>(_session) << 32) |
                              (static_cast<std::uint64_t>(type == WorldAgentType::Waterbound) << 31) |
                              static_cast<std::uint32_t>(slot);
    EventScheduler::Schedule(delay, [this, key] {
        const auto session = static_cast<std::uint32_t>(key >> 32);
        const WorldAgentType kind = (key >> 31) & 1u ? WorldAgentType::Waterbound : WorldAgentType::Flying;
        const auto index = static_cast<std::size_t>(key & 0x7fffffffu);
        const std::vector<WorldAgent*>& list = *KindOf(kind).agents;
        if (session != _session || !_isActive || index >= list.size()) {
            return;
        }
        EnableAgent(*list[index]);
    });
}

void WorldAgentController::EnableAgent(WorldAgent& agent)
{
    if (!_isActive) {
        return;
    }
    Listen(agent);
    agent.SetEnabled(true);
    agent.SetPath(GetPath(agent), false);
}

void WorldAgentController::DisableAgent(WorldAgent& agent)
{
    StopListening(agent);
    agent.SetEnabled(false);
}

void WorldAgentController::Listen(WorldAgent& agent)
{
    for (Listening& l : _listening) {
        if (l.agent == &agent) {
            l.active = true;
            return;
        }
    }
}

void WorldAgentController::StopListening(WorldAgent& agent)
{
    for (Listening& l : _listening) {
        if (l.agent == &agent) {
            l.active = false;
            return;
        }
    }
}

void WorldAgentController::OnAgentPathComplete(WorldAgent& agent)
{
    DisableAgent(agent);
    const WorldAgentType type = agent.Type();
    const Kind kind = KindOf(type);
    const auto length = static_cast<std::int32_t>(kind.agents->size());
    if (length == 0) {
        return;
    }
    // The rotation carries on from the number of agents started, so with more agents than may
    // travel at once the next trip goes to the one after the started ones.
    *kind.index = (*kind.index + 1) % length;
    ScheduleStart(type, *kind.index, kind.interval);
}

void WorldAgentController::OnUpdate(float /*deltaTime*/)
{
    if (!_isActive) {
        return;
    }
    // Indexed: a trip ending inside an update may hide its agent, never reorder the lists.
    for (std::size_t i = 0; i < _flyingAgents.size(); ++i) {
        _flyingAgents[i]->UpdateAgent();
    }
    for (std::size_t i = 0; i < _waterAgents.size(); ++i) {
        _waterAgents[i]->UpdateAgent();
    }
}

glm::vec3 WorldAgentController::Position(HexCoordinates c) const
{
    const WorldAgentGround& g = Ground();
    return g.CoordinatesToPosition(c) + g.TileOffset();
}

const std::vector<glm::vec3>& WorldAgentController::GetPath(const WorldAgent& agent)
{
    _path.clear();
    if (agent.Type() == WorldAgentType::Flying) {
        GetFlyingPath();
    } else {
        GetWaterPath();
    }
    return _path;
}

void WorldAgentController::GetFlyingPath()
{
    const std::int32_t spread = _random.Next(2, 5);
    const std::int32_t direction = _random.Next(0, 6);
    const HexCoordinates from = HexCoordinates::Directions[static_cast<std::size_t>(direction)] * FlightReach;
    const HexCoordinates to = HexCoordinates::Directions[static_cast<std::size_t>((direction + spread) % 6)] * FlightReach;
    _path.push_back(Ground().CoordinatesToPosition(from));
    _path.push_back(Ground().CoordinatesToPosition(to));
}

HexCoordinates WorldAgentController::OutwardDirection(HexCoordinates from) const
{
    // The direction pointing most into the board; stepping against it leads out to sea.
    const glm::vec3 at = Position(from);
    HexCoordinates best = HexCoordinates::Directions[0];
    float bestKey = std::numeric_limits<float>::infinity();
    for (const HexCoordinates& direction : HexCoordinates::Directions) {
        const float key = glm::dot(Position(direction), at);
        if (key < bestKey) {
            bestKey = key;
            best = direction;
        }
    }
    return best;
}

void WorldAgentController::GetWaterPath()
{
    const WorldAgentGround& g = Ground();
    if (!_groundKnown) {
        g.GetOuterEdgeCoordinates(_edge);
        g.GetRingCoordinates(_ring);
    }
    const auto n = static_cast<std::int32_t>(_edge.size());
    if (n == 0) {
        return;  // no ring to swim around: the trip ends at once
    }
    const std::int32_t a = _random.Next(0, n);
    const std::int32_t b = _random.Next(-(n / 3), n / 3);
    const std::int32_t s = (_offset + a) % n;
    const std::int32_t goalIndex = ((b + s + n / 2) % n + n) % n;
    _offset = goalIndex;
    HexCoordinates start = _edge[static_cast<std::size_t>(s)];
    HexCoordinates goal = _edge[static_cast<std::size_t>(goalIndex)];

    _graph.Clear();
    for (const HexCoordinates& c : _ring) {
        _graph.Set(c, c);
    }
    const HexCoordinates startStep = OutwardDirection(start);
    const HexCoordinates goalStep = OutwardDirection(goal);
    for (int i = 0; i < SeaLeg; ++i) {
        start = start - startStep;
        goal = goal - goalStep;
        _graph.Set(start, start);
        _graph.Set(goal, goal);
    }

    _pathCoordinates.clear();
    if (!HexPathfinder::AStarSearch(_graph, start, goal, _pathCoordinates,
                                    [this](HexCoordinates from, HexCoordinates to) { return Cost(from, to); })) {
        return;
    }
    // The search settles for a blocked step when nothing else gets through; a swimmer never
    // crosses an object, so such a route is no route.
    for (const HexCoordinates& c : _pathCoordinates) {
        if (g.HasStaticObject(c)) {
            return;
        }
    }
    for (const HexCoordinates& c : _pathCoordinates) {
        _path.push_back(Position(c));
    }
}

float WorldAgentController::Cost(HexCoordinates /*a*/, HexCoordinates b) const
{
    if (Ground().HasStaticObject(b)) {
        return std::numeric_limits<float>::infinity();
    }
    const glm::vec3 p = Ground().CoordinatesToPosition(b);
    const float squared = p.x * p.x + p.y * p.y;
    return squared * squared * squared * squared * squared;
}

}  // namespace tuko
