#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subscription.h"
#include "world/characters/CharacterCast.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterManagerSettings.h"

namespace tuko {

class BoardStage;

namespace content {
class CharacterAnimations;
}
namespace engine {
class Camera;
class Canvas;
class Node;
class RectTransform;
class Scene;
}  // namespace engine

// Tuko and Ruvo around a board: the character camera drawing the "Character" layer over the
// interface, the two window panels at the top corners of the board's safe area (Ruvo left,
// Tuko right) with their characters standing in them, Ruvo on the board for the intro smash,
// the props and the shockwave, and the manager wired to all of it. The game and the tests
// build the same stage.
class CharacterStage {
public:
    // The animations must outlive the stage; seed -1 draws a new run's mischief.
    CharacterStage(engine::Scene& scene, BoardStage& board, const content::CharacterAnimations& animations, std::int32_t seed = -1);
    CharacterStage(const CharacterStage&) = delete;
    CharacterStage& operator=(const CharacterStage&) = delete;
    ~CharacterStage();

    CharacterManager& Manager() const { return *_manager; }
    // Builds more of the two (the hubs' own) from the same models and graphs.
    CharacterCast& Cast() const { return *_cast; }
    Character& Tuko() const { return *_tuko; }
    Character& Ruvo() const { return *_ruvo; }
    Character& RuvoOnBoard() const { return *_ruvoOnBoard; }
    engine::Camera& CharacterCamera() const { return *_camera; }
    engine::RectTransform& TukoPanel() const { return *_tukoPanel; }
    engine::RectTransform& RuvoPanel() const { return *_ruvoPanel; }

    // A tap at a screen point (pixels, origin bottom-left) on one of the windows goes to its
    // character; false when it missed both.
    bool Tap(glm::vec2 screenPoint);

    // Change before the first frame: the manager reads them as it starts.
    CharacterManagerSettings settings;

private:
    engine::RectTransform& MakeWindow(const char* name, bool right, engine::RectTransform*& panel);
    bool Hits(const engine::RectTransform& panel, const Character& character, glm::vec2 screenPoint) const;
    Character& MakeWindowCharacter(CharacterId id, engine::RectTransform& panel);

    engine::Scene& _scene;
    BoardStage& _board;
    std::unique_ptr<CharacterCast> _cast;
    engine::Node* _root = nullptr;
    engine::Canvas* _canvas = nullptr;
    engine::Camera* _camera = nullptr;
    engine::RectTransform* _tukoPanel = nullptr;
    engine::RectTransform* _ruvoPanel = nullptr;
    Character* _tuko = nullptr;
    Character* _ruvo = nullptr;
    Character* _ruvoOnBoard = nullptr;
    CharacterManager* _manager = nullptr;
    // Each window panel opens and closes with its character.
    std::vector<engine::Subscription> _panelsFollow;
};

}  // namespace tuko
