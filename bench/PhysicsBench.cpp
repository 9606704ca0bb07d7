// Physics: the board's hexagons with props raining onto them, and pointer-style ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "foundation/HexLayout.h"

namespace {

using namespace tuko::engine;

// 60 hexagons in a rough disc, flat-topped, the board's spacing.
std::vector<glm::vec3> BoardCells()
{
    std::vector<glm::vec3> cells;
    for (int ring = 0; cells.size() < 60; ++ring) {
        for (int q = -ring; q <= ring && cells.size() < 60; ++q) {
            for (int r = -ring; r <= ring && cells.size() < 60; ++r) {
                if (std::max({std::abs(q), std::abs(r), std::abs(-q - r)}) != ring) {
                    continue;
                }
                cells.push_back(tuko::HexLayout::World(tuko::HexCoordinates(q, r)));
            }
        }
    }
    return cells;
}

struct Board {
    FrameLoop loop{0};
    Scene scene{loop};
    PhysicsWorld& world = scene.Service<PhysicsWorld>();
    std::vector<glm::vec3> cells = BoardCells();
    std::vector<Node*> props;
    std::minstd_rand random{7};

    Board()
    {
        for (const glm::vec3& cell : cells) {
            Node& tile = scene.CreateNode("Tile");
            tile.SetLayer(static_cast<int>(LayerId::Tile));
            tile.SetLocalPosition(cell);
            tile.Add<HexPrismCollider>(1.0f, 0.5f);
        }
    }

    void AddProps(int count)
    {
        for (int i = 0; i < count; ++i) {
            Node& prop = scene.CreateNode("Prop");
            prop.SetLayer(static_cast<int>(LayerId::Prop));
            if (i % 2 == 0) {
                prop.Add<BoxCollider>(glm::vec3(0.2f));
            } else {
                prop.Add<SphereCollider>(0.2f);
            }
            prop.Add<RigidBody>(1.0f);
            props.push_back(&prop);
        }
        Rain();
    }

    // Every prop back up in the air, falling onto the board.
    void Rain()
    {
        std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
        std::uniform_real_distribution<float> height(1.0f, 4.0f);
        for (Node* prop : props) {
            prop->SetPosition({spread(random), height(random), spread(random)});
            prop->Get<RigidBody>()->SetVelocity({0, -3, 0});
        }
    }
};

void BM_PhysicsStep_50PropsOn60Hexagons(benchmark::State& state)
{
    Board board;
    board.AddProps(50);
    int steps = 0;
    for (auto _ : state) {
        board.world.Step(0.02f);
        if (++steps == 100) {  // two seconds: fallen, bounced, settling; drop them again
            state.PauseTiming();
            board.Rain();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStep_50PropsOn60Hexagons)->Unit(benchmark::kMicrosecond);

// What every frame of a standing board pays with nothing falling: the tiles touch their
// neighbours but cannot push each other.
void BM_PhysicsStep_60HexagonsNoProps(benchmark::State& state)
{
    Board board;
    for (auto _ : state) {
        board.world.Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep_60HexagonsNoProps)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000_Board(benchmark::State& state)
{
    Board board;
    board.AddProps(50);
    for (int i = 0; i < 100; ++i) {
        board.world.Step(0.02f);  // props resting on the board, as during play
    }
    std::uniform_real_distribution<float> spread(-6.0f, 6.0f);
    std::vector<glm::vec3> origins(1000);
    for (glm::vec3& o : origins) {
        o = {spread(board.random), 15.0f, spread(board.random) - 10.0f};
    }
    const glm::vec3 direction = glm::normalize(glm::vec3(0.0f, -1.5f, 1.0f));  // the world camera's slant
    const LayerMask tiles = Layers::Mask(LayerId::Tile);
    for (auto _ : state) {
        int hits = 0;
        for (const glm::vec3& origin : origins) {
            RaycastHit hit;
            hits += board.world.Raycast(origin, direction, hit, PhysicsWorld::Unlimited, tiles) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast1000_Board)->Unit(benchmark::kMicrosecond);

}  // namespace
