/*
 * Grows rings of decorative tiles outwards from a board and sets the rewards' objects, agents and
 * particle effects around it. BuildRings records which cells of each ring may carry an object, in
 * angular order, and BuildExtras picks from those lists, so it has to run second. Leave and
 * HideRings only start the departure; Clear then gives the ring tiles back to the pools and
 * destroys the extras. The random source is passed in, so the order of the draws is part of the
 * resulting layout.
 */
#include "board/BoardSurroundings.h"

#include <algorithm>
#include <cmath>

#include "board/BoardPools.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTilePath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/PriorityQueue.h"
#include "foundation/RandomSource.h"
#include "progression/themes/ThemeRewardData.h"
#include "progression/themes/WorldStaticObject.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"

namespace tuko {
namespace {

// True when every neighbour of the cell is a board tile.
bool Enclosed(HexCoordinates c, const HexMap<GameTile*>& board)
{
    for (const HexCoordinates& d : HexCoordinates::Directions) {
        if (!board.Contains(c + d)) {
            return false;
        }
    }
    return true;
}

}  // namespace

BoardSurroundings::BoardSurroundings(GameInterface& board, BoardPools& pools) : _board(board), _pools(pools) {}

BoardSurroundings::~BoardSurroundings() = default;

// Works breadth first: each pass puts a tile on every free neighbour of the frontier, and those
// new tiles become the next frontier. Call Clear before building again, because the maps are
// merely emptied here and the old tiles would not go back to the pools.
void BoardSurroundings::BuildRings(const GameController& controller, const HexMap<GameTile*>& boardTiles, glm::vec3 tileOffset,
                                   RandomSource& rng)
{
    const GameInterfaceSettings& s = _board.Settings();
    _edgeCoordinates.clear();
    _decoTileMap.Clear();
    std::vector<Tile*> frontier;
    for (const auto& [coordinates, tile] : controller.GetTileMap()) {
        frontier.push_back(tile);
    }
    // A copy that also takes in each new ring tile, so a cell reached from several neighbours is
    // filled once and later rings cannot grow back inwards.
    HexMap<GameTile*> occupied = boardTiles;
    std::int32_t order = 0;
    const std::int32_t width = controller.Parameters().Width;
    const auto& removed = controller.RemovedTileCoordinates();

    for (std::int32_t ring = 0; ring < s.EdgeCount; ++ring) {
        // The falloff curve is read from 0 at the innermost ring to 1 at the outermost: with four
        // rings at 0, 1/3, 2/3 and 1. The max keeps a single ring from dividing by zero, and it
        // reads the curve at 0.
        const float sink = s.HeightFalloff.Evaluate(static_cast<float>(ring) / static_cast<float>(std::max(1, s.EdgeCount - 1)));
        std::vector<Tile*> next;
        for (Tile* tile : frontier) {
            for (int d = 0; d < 6; ++d) {
                const HexCoordinates c = tile->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)];
                if (occupied.Contains(c)) {
                    continue;
                }
                GameTile* ringTile = _pools.TakeRingTile();
                if (!ringTile) {
                    return;
                }
                ringTile->modelSource = &_board;
                occupied.Set(c, ringTile);
                engine::Node& node = ringTile->GetNode();
                node.SetParent(_board.tileHolder, false);
                float depth = sink + s.HeightVariation.Evaluate(static_cast<float>(rng.NextDouble()));
                // A hole left by a removed cell, with board tiles on all six sides, lies at one
                // fixed depth instead of following falloff and variation. The variation has
                // already been drawn by then, so a pond does not shift the random numbers of the
                // tiles after it.
                if (s.PondDepth > 0.0f && removed.contains(c) && Enclosed(c, boardTiles)) {
                    depth = s.PondDepth;
                }
                node.SetLocalPosition(_board.CoordinatesToPosition(c) - glm::vec3(0.0f, depth, 0.0f));
                node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                node.SetLocalScale(glm::vec3(1.0f));
                // The list owns the puzzle tile, while the ring tile and the frontier hold plain
                // pointers to it. Those stay valid when the vector grows, because only the
                // unique_ptrs move.
                _ringModelTiles.push_back(std::make_unique<Tile>(-1, c));
                Tile* model = _ringModelTiles.back().get();
                next.push_back(model);
                const std::int32_t look = rng.Next(2, 5);
                ringTile->Initialize(model, look, nullptr, rng);
                ringTile->ResetInitialPosition();
                // The order runs on from ring to ring instead of restarting, so the inner rings
                // come before the outer ones.
                ringTile->Show(order++);
            }
        }

        struct Keyed {
            int key;
            HexCoordinates cell;
        };
        std::vector<Keyed> cells;
        for (Tile* tile : next) {
            const HexCoordinates c = tile->Coordinates;
            // These cells keep their decorative tile but are not offered to objects. With a width
            // of 7, columns -1 to 8 remain, less the removed cells.
            if (c.Q < -1 || c.Q > width + 1 || removed.contains(c)) {
                continue;
            }
            const glm::vec3 p = _board.CoordinatesToPosition(c);
            const float angle = std::atan2(p.z + tileOffset.z, p.x + tileOffset.x);
            // The key is the angle in hundredths of a radian, cut to an integer: 1.234 becomes
            // 123. Cells with equal keys keep the order in which they were found, thanks to the
            // stable sort.
            cells.push_back({static_cast<int>(100.0f * angle), c});
        }
        std::stable_sort(cells.begin(), cells.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        std::vector<HexCoordinates>& list = _edgeCoordinates.emplace_back();
        for (const Keyed& k : cells) {
            list.push_back(k.cell);
        }
        // All new tiles seed the next ring, including those left out of the edge list above.
        frontier = std::move(next);
    }

    for (const auto& [coordinates, tile] : occupied) {
        if (!boardTiles.Contains(coordinates)) {
            _decoTileMap.Set(coordinates, tile);
        }
    }
}

// Copies the rewards' prefabs into the scene first, queueing world objects by ring, and only then
// places them ring by ring. Null rewards and null entries are skipped.
void BoardSurroundings::BuildExtras(const std::vector<const ThemeRewardData*>& rewards, RandomSource& rng)
{
    const GameInterfaceSettings& s = _board.Settings();
    engine::Scene& scene = _board.GetScene();
    engine::Node* outer = _board.tileHolder->Parent();
    const std::int32_t rings = std::max(1, s.EdgeCount);
    std::vector<PriorityQueue<WorldStaticObject*>> queues(static_cast<std::size_t>(rings));

    for (const ThemeRewardData* reward : rewards) {
        if (!reward) {
            continue;
        }
        switch (reward->Type()) {
        case ThemeRewardType::WorldAgents:
            for (engine::Node* agent : reward->Agents()) {
                if (agent) {
                    engine::Node& copy = scene.Instantiate(*agent, outer);
                    _themeAgents.push_back(&copy);
                    if (_board.worldAgents) {
                        _board.worldAgents->RegisterAgent(copy);
                    } else {
                        // A creature only makes sense moving along its routes around the island.
                        copy.SetActive(false);
                    }
                }
            }
            break;
        case ThemeRewardType::WorldObjects: {
            const auto& objects = reward->Objects();
            const auto length = static_cast<std::int32_t>(objects.size());
            for (std::int32_t l = 0; l < length; ++l) {
                const WorldStaticObject* original = objects[static_cast<std::size_t>(l)];
                if (!original) {
                    continue;
                }
                WorldStaticObject* object = scene.Instantiate(original->GetNode(), _board.tileHolder).Get<WorldStaticObject>();
                if (!object) {
                    continue;
                }
                // A ring the board does not have means the outermost one.
                const std::int32_t ring = std::min(object->PlaceOnEdgeRing(), rings - 1);
                // The priority is the object's relative place in its own reward's list, from 0 to
                // 99. Three objects get 0, 33 and 66, two get 0 and 50, so the lists of several
                // rewards interleave on a ring instead of following one another.
                queues[static_cast<std::size_t>(ring)].Enqueue(object, static_cast<float>(100 * l / length));
                _themeObjects.push_back(object);
            }
            break;
        }
        case ThemeRewardType::ParticleSystem:
            if (engine::Node* effect = reward->ParticleSystem()) {
                engine::Node& copy = scene.Instantiate(*effect, outer);
                if (auto* particles = copy.GetInChildren<engine::ParticleSystem>(true)) {
                    particles->Play();
                    // The system may sit on a child of the copy, so both are kept: Leave stops the
                    // system, Clear destroys the root.
                    _themeParticles.push_back(particles);
                    _themeParticleRoots.push_back(&copy);
                } else {
                    scene.Destroy(copy);
                }
            }
            break;
        case ThemeRewardType::ExtraDecorations: break;
        }
    }

    _themeObjectMap.Clear();
    if (_themeObjects.empty()) {
        return;
    }
    for (std::int32_t ring = 0; ring < rings && ring < static_cast<std::int32_t>(_edgeCoordinates.size()); ++ring) {
        const std::vector<HexCoordinates>& cells = _edgeCoordinates[static_cast<std::size_t>(ring)];
        const auto n = static_cast<std::int32_t>(cells.size());
        // Drawn even for a ring without cells, so an empty ring uses up one random number too.
        const double base = rng.NextDouble();
        PriorityQueue<WorldStaticObject*>& queue = queues[static_cast<std::size_t>(ring)];
        const auto count = static_cast<std::int32_t>(queue.Count());
        if (n == 0) {
            continue;  // nowhere to stand: such objects stay where they were made
        }
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t nudge = rng.Next(2);
            WorldStaticObject* object = queue.Dequeue();
            // A random start, an even share of the ring for each object, and a small nudge,
            // wrapped round the end. With 12 cells, 4 objects and a base of 0.5 the indices before
            // the nudge are 6, 9, 0 and 3. Because the cells are sorted by angle, even steps in
            // the list spread the objects round the island.
            const std::int32_t index = (static_cast<std::int32_t>(base * n) +
                                        static_cast<std::int32_t>(static_cast<float>(k) / static_cast<float>(count) * static_cast<float>(n)) +
                                        nudge) % n;
            const HexCoordinates c = cells[static_cast<std::size_t>(index)];
            _themeObjectMap.Set(c, object);
            glm::vec3 p = _board.CoordinatesToPosition(c);
            const RangeCurve& range = object->ScaleRange();
            const float scale = range.Evaluate(static_cast<float>(rng.NextDouble()));
            if (!object->CenterOnTile()) {
                const float angle = 360.0f * static_cast<float>(rng.NextDouble());
                const float largest = std::max(range.Min(), range.Max());
                // The shift from the cell's centre grows with the drawn scale, up to half a unit
                // for the largest: a scale of 1 in a range up to 2 moves by 0.25. A range whose
                // largest value is 0 gives no shift instead of a division by zero.
                const float reach = largest != 0.0f ? scale / largest * 0.5f : 0.0f;
                p += YawRotation(angle) * glm::vec3(0.0f, 0.0f, reach);
            }
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            if (object->RandomRotation()) {
                rotation = YawRotation(360.0f * static_cast<float>(rng.NextDouble()));
            }
            engine::Node& node = object->GetNode();
            node.SetLocalPosition(p);
            node.SetLocalRotation(rotation);
            node.SetLocalScale(glm::vec3(scale));
            // The order restarts at 0 on each ring, so the rings fill side by side.
            object->Show(k);
        }
    }
}

// The reference points into the edge lists, so it must not be kept across BuildRings or Clear. A
// ring out of range yields a shared empty list.
const std::vector<HexCoordinates>& BoardSurroundings::GetEdgeCoordinates(int ring) const
{
    static const std::vector<HexCoordinates> none;
    if (ring < 0 || ring >= static_cast<int>(_edgeCoordinates.size())) {
        return none;
    }
    return _edgeCoordinates[static_cast<std::size_t>(ring)];
}

std::vector<HexCoordinates> BoardSurroundings::GetOuterEdgeCoordinates(std::int32_t width) const
{
    std::vector<HexCoordinates> result;
    // A cell can lie both on an outer column and in the last ring; it is kept once, at its first
    // place.
    auto add = [&result](HexCoordinates c) {
        if (std::find(result.begin(), result.end(), c) == result.end()) {
            result.push_back(c);
        }
    };
    for (const auto& [coordinates, tile] : _decoTileMap) {
        if (coordinates.Q == -1 || coordinates.Q == width + 1) {
            add(coordinates);
        }
    }
    if (!_edgeCoordinates.empty()) {
        for (const HexCoordinates& c : _edgeCoordinates.back()) {
            add(c);
        }
    }
    return result;
}

// Destroys nothing, so the extras stay in their lists until Clear. Without worldAgents there is
// nothing to fade, since the agents were switched off when they were copied.
void BoardSurroundings::Leave()
{
    for (WorldStaticObject* object : _themeObjects) {
        object->Hide(0);
    }
    for (engine::ParticleSystem* particles : _themeParticles) {
        particles->Stop();
    }
    if (_board.worldAgents) {
        for (engine::Node* agent : _themeAgents) {
            _board.worldAgents->FadeOutAgent(*agent);
        }
    }
}

void BoardSurroundings::HideRings()
{
    for (const auto& [coordinates, tile] : _decoTileMap) {
        tile->ResetInitialPosition();
        // The same order for each tile drops the stagger that BuildRings gave them when showing.
        tile->Hide(0);
    }
}

void BoardSurroundings::Clear()
{
    // The ring tiles go back before _ringModelTiles is emptied, because they were initialised with
    // pointers to the puzzle tiles it owns.
    for (const auto& [coordinates, tile] : _decoTileMap) {
        _pools.ReturnModels(*tile);
        _pools.ReturnRingTile(*tile);
    }
    _decoTileMap.Clear();
    _ringModelTiles.clear();
    _edgeCoordinates.clear();

    engine::Scene& scene = _board.GetScene();
    for (WorldStaticObject* object : _themeObjects) {
        scene.Destroy(object->GetNode());
    }
    for (engine::Node* agent : _themeAgents) {
        if (_board.worldAgents) {
            // The agent is deregistered while its node still exists; the destroy comes after.
            _board.worldAgents->DeregisterAgent(*agent);
        }
        scene.Destroy(*agent);
    }
    if (_board.worldAgents) {
        _board.worldAgents->DisableAgents();
    }
    for (engine::Node* root : _themeParticleRoots) {
        scene.Destroy(*root);
    }
    _themeParticleRoots.clear();
    _themeObjects.clear();
    _themeAgents.clear();
    _themeParticles.clear();
    _themeObjectMap.Clear();
}

}  // namespace tuko
