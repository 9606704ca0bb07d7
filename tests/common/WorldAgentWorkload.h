#pragma once

// Creatures around an island, without a board: a ground of two rings of sea hexes, and the
// busiest set of creatures a board carries, shared by the tests, the allocation check and the
// benchmark.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "foundation/GameLoop.h"
#include "puzzle/HexMap.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentGround.h"
#include "world/agents/WorldAgentSettings.h"

namespace tuko::workloads {

// Two rings of sea hexes at distances radius + 1 and radius + 2 around an island at the origin;
// cells one unit apart.
class RingGround final : public WorldAgentGround {
public:
    explicit RingGround(int radius = 3)
    {
        const int reach = radius + 3;
        for (int q = -reach; q <= reach; ++q) {
            for (int r = -reach; r <= reach; ++r) {
                const HexCoordinates c(q, r);
                const int d = HexCoordinates::Distance(c, HexCoordinates(0, 0));
                if (d == radius + 1 || d == radius + 2) {
                    ring.push_back(c);
                }
                if (d == radius + 2) {
                    outer.push_back(c);
                }
            }
        }
        std::stable_sort(outer.begin(), outer.end(), [this](HexCoordinates a, HexCoordinates b) {
            const glm::vec3 pa = CoordinatesToPosition(a), pb = CoordinatesToPosition(b);
            return std::atan2(pa.z, pa.x) < std::atan2(pb.z, pb.x);
        });
    }

    glm::vec3 CoordinatesToPosition(HexCoordinates c) const override
    {
        const Vector3 p = HexCoordinates::CoordinatesToPosition3D(c);
        return {p.x, p.y, p.z};
    }
    glm::vec3 TileOffset() const override { return offset; }
    void GetOuterEdgeCoordinates(std::vector<HexCoordinates>& cells) const override { cells = outer; }
    void GetRingCoordinates(std::vector<HexCoordinates>& cells) const override { cells = ring; }
    bool HasStaticObject(HexCoordinates c) const override { return objects.Contains(c); }

    HexCoordinates CellAt(const glm::vec3& p) const
    {
        const glm::vec3 local = p - offset;
        return HexCoordinates::Position3DToCoordinates({local.x, local.y, local.z});
    }

    std::vector<HexCoordinates> ring, outer;
    HexMap<bool> objects;
    glm::vec3 offset{0.0f};
};

// Two flyers and two swimmers, all allowed at once, on quick trips so that many start and
// end; a ring the size of the largest board's, with objects on it.
struct WorldAgentWorkload {
    explicit WorldAgentWorkload(engine::Scene& scene) : ground(5)
    {
        scene.CreateNode("GameLoop").Add<GameLoop>();
        controller = &scene.CreateNode("WorldAgents").Add<WorldAgentController>();
        controller->ground = &ground;
        controller->Random() = RandomSource(20261224);  // the same trips on every run
        controller->settings._maxSimultaneousFlyingAgents = 2;
        controller->settings._maxSimultaneousWaterAgents = 2;
        controller->settings._flyingAgentInterval = 0.3f;
        controller->settings._waterAgentInterval = 0.2f;
        ground.objects.Set(ground.ring[3], true);
        ground.objects.Set(ground.ring[40], true);
        flying._type = WorldAgentType::Flying;
        flying._speed = RangeCurve(0.5f, 1.0f);
        swimming._type = WorldAgentType::Waterbound;
        swimming._speed = RangeCurve(2.0f, 4.0f);
        swimming._height = RangeCurve(-0.1f, 0.0f);
        auto material = std::make_shared<engine::Material>();
        for (const WorldAgentSettings* settings : {&flying, &flying, &swimming, &swimming}) {
            engine::Node& node = scene.CreateNode("Creature");
            node.Add<engine::MeshRenderer>(nullptr, material);
            agents.push_back(&node.Add<WorldAgent>(settings));
            controller->RegisterAgent(*agents.back());
        }
        controller->EnableAgents();
    }

    RingGround ground;
    WorldAgentSettings flying, swimming;
    WorldAgentController* controller = nullptr;
    std::vector<WorldAgent*> agents;
};

}  // namespace tuko::workloads
