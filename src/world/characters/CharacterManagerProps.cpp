// Ruvo's props: held, thrown, rained down, knocked off tiles and gathered back into pools;
// and the island's shake.
#include <algorithm>
#include <array>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameController.h"
#include "world/characters/CharacterManager.h"

namespace tuko {

// Looks a pool up by its prop's clone name, such as "Ruvo_Bust(Clone)"; a name without a pool
// gives null, which TakeProp and ReturnProp both handle.
ComponentPool<EvilProp>* CharacterManager::PropPool(const std::string& key) const
{
    const auto it = _propPools.find(key);
    return it == _propPools.end() ? nullptr : it->second.get();
}

// Hands out an instance switched on but not yet parented; GrabProp and SpawnProp place it
// themselves. Null means there is no pool for the key or the pool gave nothing.
EvilProp* CharacterManager::TakeProp(const std::string& key)
{
    ComponentPool<EvilProp>* pool = PropPool(key);
    if (!pool) {
        return nullptr;
    }
    EvilProp* prop = pool->GetInstance();
    if (prop) {
        prop->GetNode().SetActive(true);
    }
    return prop;
}

// The node's own name is the pool key, so a prop renamed while in play would miss its pool and be
// destroyed instead of reused. Callers must drop their own pointer afterwards, as both paths end
// the prop's time in play.
void CharacterManager::ReturnProp(EvilProp& prop)
{
    if (ComponentPool<EvilProp>* pool = PropPool(prop.GetNode().Name())) {
        // Kinematic again before it is pooled, so physics no longer moves the body.
        if (engine::RigidBody* body = prop.Body()) {
            body->SetKinematic(true);
        }
        prop.GetNode().SetParent(nullptr, false);
        pool->ReturnInstance(&prop);
    } else {
        GetScene().Destroy(prop.GetNode());
    }
}

void CharacterManager::ReturnHeldProp()
{
    if (_evilHeldProp) {
        ReturnProp(*_evilHeldProp);
        _evilHeldProp = nullptr;
    }
}

// The draw is cached per theme: the pool is rebuilt only when the active theme differs from the
// one it was filled for, and GrabProp and SpawnProp share it.
WeightedPool<std::string>& CharacterManager::PropDraw()
{
    const std::string_view theme = ActiveThemeId();
    // The flag matters on the first call: the stored theme starts empty, so an empty theme id
    // would otherwise match and leave the pool unfilled.
    if (_propDrawFilled && theme == _propDrawTheme) {
        return _weightedPropPool;
    }
    _propDrawFilled = true;
    _propDrawTheme = theme;
    _weightedPropPool.Clear();
    // With ownOnly set, an entry counts if it lists no themes or lists this one; without it, each
    // entry that has a template goes in.
    const auto fill = [this, theme](bool ownOnly) {
        for (const EvilPropEntry& entry : props) {
            const bool own = entry.themes.empty() || std::find(entry.themes.begin(), entry.themes.end(), theme) != entry.themes.end();
            if (entry.prop && (own || !ownOnly)) {
                // The suffix turns the template's name into the pool key, "Ruvo_Bust" into
                // "Ruvo_Bust(Clone)", so the drawn string can go straight to TakeProp.
                _weightedPropPool.Add(entry.prop->GetNode().Name() + "(Clone)", entry.weight);
            }
        }
    };
    fill(true);
    // A theme with none of its own still gets something thrown at it.
    if (_weightedPropPool.Count() == 0) {
        fill(false);
    }
    return _weightedPropPool;
}

void CharacterManager::GrabProp()
{
    WeightedPool<std::string>& draw = PropDraw();
    if (draw.Count() == 0 || !evilPropHolder) {
        return;
    }
    // A second grab before a release drops the first prop back, never leaks it.
    ReturnHeldProp();
    std::string key;
    // This theme skips the weights and splits evenly between two fixed props: a roll of 0.7 gives
    // the bust, 0.5 the statue. If the chosen name has no pool, his hand stays empty.
    if (ActiveThemeId() == "F") {
        key = Uniform(0.0f, 1.0f) > 0.5f ? "Ruvo_Bust(Clone)" : "Ruvo_Statue(Clone)";
    } else {
        key = draw.GetElement();
    }
    EvilProp* prop = TakeProp(key);
    if (!prop) {
        return;
    }
    prop->GetNode().SetParent(evilPropHolder, false);
    // Sets the world rotation, not the local one, so the prop stands upright however the hand is
    // turned.
    prop->GetNode().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    prop->Prepare();
    _evilHeldProp = prop;
}

// Tries in turn the centre tile on a one in four roll, the first neighbour found, the centre after
// all, the nearest tile, and last the marker's own position.
glm::vec3 CharacterManager::PickReleaseTarget()
{
    const GameInterface* board = GameInterface::Instance();
    const GameController* controller = GameController::Instance();
    const glm::vec3 fallback = propSpawnTarget ? propSpawnTarget->Position() : glm::vec3(0.0f);
    if (!board || !controller) {
        return fallback;
    }
    const LevelParameters& parameters = controller->Parameters();
    // A 6 by 8 board gives (3, 3) as its centre.
    const HexCoordinates centre(parameters.Width / 2, parameters.Height / 2 - 1);
    GameTile* tile = nullptr;
    const bool centreHasTile = board->TryGetTile(centre, tile);
    if (centreHasTile && Uniform(0.0f, 1.0f) <= 0.25f) {
        return tile->GetNode().Position();
    }
    // A random first direction, then once round the ring: a start of 4 checks 4, 5, 0, 1, 2, 3.
    // Gaps are skipped, so the tile after a gap is picked more often.
    const int start = _random.Next(6);
    for (int i = 0; i < 6; ++i) {
        const HexCoordinates neighbour = centre + HexCoordinates::Directions[static_cast<std::size_t>((start + i) % 6)];
        if (board->TryGetTile(neighbour, tile)) {
            return tile->GetNode().Position();
        }
    }
    // Looked up again because the failed neighbour lookups were given the same tile variable.
    if (centreHasTile && board->TryGetTile(centre, tile)) {
        return tile->GetNode().Position();
    }
    // An island with nothing at or around its middle: aim at the tile nearest the board's
    // centre marker, so a throw still lands on the board.
    if (const GameTile* nearest = board->GetTileClosestTo(fallback)) {
        return nearest->GetNode().Position();
    }
    return fallback;
}

// Moves the held prop into _activeProps, so from here on OnPhysicsStep decides when it goes back
// to its pool. Without a world the prop stays in his hand.
void CharacterManager::ReleaseProp()
{
    const glm::vec3 target = PickReleaseTarget();
    if (!_evilHeldProp || !world) {
        return;
    }
    if (characterCamera && worldCamera) {
        _evilHeldProp->Release(*world, target, *characterCamera, *worldCamera, _random);
    } else {
        // Without the two cameras (headless tools) the prop leaves from where it is.
        _evilHeldProp->GetNode().SetParent(world, true);
        engine::RigidBody* body = _evilHeldProp->Body();
        if (body) {
            body->SetKinematic(false);
        }
    }
    _activeProps.push_back(_evilHeldProp);
    _evilHeldProp = nullptr;
}

// Drops one drawn prop in at the board's centre marker, without passing through Ruvo's hand.
void CharacterManager::SpawnProp()
{
    WeightedPool<std::string>& draw = PropDraw();
    if (draw.Count() == 0 || !world || !propSpawnTarget) {
        return;
    }
    EvilProp* prop = TakeProp(draw.GetElement());
    if (!prop) {
        return;
    }
    prop->GetNode().SetParent(world, false);
    // The length of the matrix's first column is the island's world scale along x, so a scaled
    // island hands its size on to the prop.
    prop->Reuse(*propSpawnTarget, _random, glm::length(glm::vec3(world->WorldMatrix()[0])));
    _activeProps.push_back(prop);
}

void CharacterManager::OnPhysicsStep(float /*fixedDeltaTime*/)
{
    // Walks backwards so that erasing an entry shifts only those already checked.
    for (std::size_t i = _activeProps.size(); i-- > 0;) {
        EvilProp* prop = _activeProps[i];
        if (prop->ShouldDespawn()) {
            ReturnProp(*prop);
            _activeProps.erase(_activeProps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Pushes the props within one unit of the tile away from the board's centre marker and upwards. At
// most eight colliders are handled per call.
void CharacterManager::LaunchPropsFromTile(GameTile* tile)
{
    if (_activeProps.empty() || !tile) {
        return;
    }
    std::array<engine::Collider*, 8> found{};
    auto& physics = GetScene().Service<engine::PhysicsWorld>();
    const std::size_t count =
        physics.OverlapSphere(tile->GetNode().Position(), 1.0f, found, engine::Layers::Mask(engine::LayerId::Prop));
    const CharacterManagerSettings& s = Settings();
    const glm::vec3 from = propSpawnTarget ? propSpawnTarget->Position() : glm::vec3(0.0f);
    // Clamped to 0 to 1 so the sideways share, 1 - u, can't turn negative and pull props inwards.
    const float u = glm::clamp(s.propLaunchUpwards, 0.0f, 1.0f);
    for (std::size_t i = count; i-- > 0;) {
        engine::RigidBody* body = found[i]->AttachedBody();
        if (!body) {
            continue;
        }
        glm::vec3 dir = body->Position() - from;
        dir.y = 0.0f;
        const float length = glm::length(dir);
        // A prop right above the marker has no sideways direction; dividing by a length near zero
        // would give NaN, so it only goes up.
        dir = length < 0.00001f ? glm::vec3(0.0f) : dir / length;
        // With the default force 6 and share 0.6, a prop gets 3.6 upwards and 2.4 outwards.
        body->AddForce(s.propLaunchForce * glm::vec3((1.0f - u) * dir.x, u, (1.0f - u) * dir.z), engine::ForceMode::VelocityChange);
    }
}

// ---------------------------------------------------------------------------------------------
// The island's shake

void CharacterManager::StartWorldShake()
{
    if (!world) {
        return;
    }
    // Two shakes at once would both write the island's position, so a new one replaces the old.
    _shake.Stop();
    _shake = Loop().GetSequencer().Start(WorldShake());
}

void CharacterManager::StopWorldShake()
{
    _shake.Stop();
    if (world) {
        // A shake stopped midway never reaches its own final reset, so the island is put back
        // here.
        world->SetLocalPosition(glm::vec3(0.0f));
    }
}

// Writes absolute local positions around zero, so the island must rest at its parent's origin, and
// anything else that moves it is overwritten while the shake runs.
engine::Sequence CharacterManager::WorldShake()
{
    const float duration = Settings().shakeDuration;
    const float strength = Settings().shakeStrength;
    float t = duration;
    while (t >= 0.0f) {
        const float r1 = Uniform(0.0f, 1.0f);
        const float r2 = Uniform(0.0f, 1.0f);
        // Fades from full strength to nothing; the island never bobs up or down.
        const float amplitude = duration > 0.0f ? strength * t / duration : 0.0f;
        // Maps each roll from 0..1 to -1..1. At the defaults, halfway through (t = 0.3 of 0.6) the
        // amplitude is 0.125, so a roll of 0.75 shifts that axis by 0.0625.
        world->SetLocalPosition(glm::vec3((2.0f * r1 - 1.0f) * amplitude, 0.0f, (2.0f * r2 - 1.0f) * amplitude));
        co_await engine::NextFrame();
        t -= Loop().GetClock().DeltaTime();
    }
    world->SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace tuko
