#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "engine/tween/Tweens.h"
#include "foundation/ComponentPool.h"
#include "foundation/RandomSource.h"
#include "foundation/SceneSingleton.h"
#include "foundation/WeightedPool.h"
#include "ui/TransitionState.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterManagerSettings.h"
#include "world/characters/EvilProp.h"
#include "world/characters/MischiefSchedule.h"

namespace tuko {

class GameTile;
class Transitionable;

namespace engine {
class Camera;
class ParticleSystem;
class RectTransform;
}  // namespace engine

// One prop Ruvo may throw, with its odds.
struct EvilPropEntry {
    EvilProp* prop = nullptr;  // the template, named after the prop ("Ruvo_Bust")
    float weight = 1.0f;
    // The themes (by id) it is thrown in; empty for every theme.
    std::vector<std::string> themes;
};

// Tuko and Ruvo during play. Ruvo smashes a board tile at the start of a new game (which
// scrambles the board once more) and then, from his window, makes mischief on a timer: he
// mocks, throws a prop at the board, toggles the island's clutter or makes props rain. Tuko
// reacts from his window to picks, refusals and swaps, and nudges an idle player with a hint.
//
// The mischief timer only runs while Ruvo idles in his window: his window's animator switches
// it on in its "Idle" state, and every sequence and a tap on Ruvo switch it off.
//
// The work is filed by job: CharacterManager.cpp wires the characters and routes their
// animation events, CharacterManagerMischief.cpp starts Ruvo's mischief on its schedule,
// CharacterManagerSequences.cpp plays the intro, continue and outro, CharacterManagerBoard.cpp
// has Tuko react to the player, and CharacterManagerProps.cpp throws and gathers the props.
class CharacterManager : public SceneSingleton<CharacterManager> {
public:
    using MischiefKind = tuko::MischiefKind;

    // --- scene references, set before creation ---
    std::vector<Character*> characters;
    engine::RectTransform* goodWindowHolder = nullptr;
    engine::RectTransform* evilWindowHolder = nullptr;
    engine::Node* world = nullptr;           // the island; shaken, and where thrown props fly
    engine::Node* evilPropHolder = nullptr;  // Ruvo's hand in his window
    engine::Node* propSpawnTarget = nullptr; // the board centre marker
    engine::ParticleSystem* shockwave = nullptr;
    engine::Camera* characterCamera = nullptr;
    engine::Camera* worldCamera = nullptr;
    std::vector<EvilPropEntry> props;
    const CharacterManagerSettings* settings = nullptr;
    // The game screen's eye button, pressed by Ruvo (true): toggles the island's clutter.
    std::function<void(bool byRuvo)> eyeButtonPressed;
    // Unseeded play: a new run draws its own mischief. Tests fix it.
    std::int32_t randomSeed = -1;

    engine::Event<> IntroSequenceFinished;

    // --- sequences, called by the game screen ---
    void PlayIntroSequence();
    void RushIntroSequence();
    void PlayContinueSequence();
    void PlayOutroSequence();
    void HideCharacters();
    void ShowGoodWindow(bool large);
    void ShowEvilWindow();

    // --- input ---
    void OnGoodWindowTapped();
    void OnEvilWindowTapped();
    void OnGameTilePressed(GameTile* tile, bool selectable);
    void OnGameTileSelected(GameTile* tile);
    void OnGameTileDeselected(GameTile* tile);
    void OnGameTilesSwapping(GameTile* first, GameTile* second);

    // Tuko as the player sees him now: the tutorial's window while it is up.
    Character* GoodWindow() const;
    Character* EvilWindow() const { return _evilWindow; }
    Character* EvilGame() const { return _evilGame; }

    // --- state, for the screens and tests ---
    float MischiefTimer() const { return _mischief.Remaining(); }
    bool MischiefTimerEnabled() const { return _mischief.Running(); }
    bool Smashed() const { return _smashed; }
    bool IsRushingSequence() const { return _isRushingSequence; }
    GameTile* EvilTile() const { return _evilTile; }
    EvilProp* HeldProp() const { return _evilHeldProp; }
    const std::vector<EvilProp*>& ActiveProps() const { return _activeProps; }
    ComponentPool<EvilProp>* PropPool(const std::string& key) const;
    bool IsShaking() const { return _shake.Running(); }
    // Where a thrown prop goes: the centre tile now and then, else a neighbour of it.
    glm::vec3 PickReleaseTarget();

    void SetEvilMischief();
    void SpawnProp();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnDestroy() override;

private:
    // Wiring and lookups (CharacterManager.cpp).
    void OnCharacterAnimationEvent(Character& character, std::string_view name);
    void OnCharacterAnimatorStateChanged(Character& character, std::int32_t last, std::int32_t current);
    static bool ShowingOrShown(const Transitionable* transitionable);
    std::string_view ActiveThemeId() const;
    float Uniform(float low, float high);
    double Now() const;
    const CharacterManagerSettings& Settings() const;

    // Ruvo's mischief (CharacterManagerMischief.cpp).
    void KillWiggle();

    // The sequences (CharacterManagerSequences.cpp).
    void OnEvilTileStateChanged(TransitionState state);
    void Smash();
    void ScaleGoodWindowBack();

    // Reactions to the player (CharacterManagerBoard.cpp).
    void SubscribeBoard();
    void NudgeIdlePlayer();

    // Props and the island's shake (CharacterManagerProps.cpp).
    void GrabProp();
    void ReleaseProp();
    void ReturnHeldProp();
    void ReturnProp(EvilProp& prop);
    EvilProp* TakeProp(const std::string& key);
    void LaunchPropsFromTile(GameTile* tile);
    // The weighted pool of the active theme's props, refilled when the theme has changed.
    WeightedPool<std::string>& PropDraw();
    void StartWorldShake();
    void StopWorldShake();
    engine::Sequence WorldShake();

    Character* _evilGame = nullptr;
    Character* _evilWindow = nullptr;
    Character* _goodWindow = nullptr;
    Character* _tutorialGoodWindow = nullptr;
    std::vector<engine::Subscription> _characterEvents;

    RandomSource _random{0};
    MischiefSchedule _mischief;

    WeightedPool<std::string> _weightedPropPool;
    std::string _propDrawTheme;
    bool _propDrawFilled = false;
    std::unordered_map<std::string, std::unique_ptr<ComponentPool<EvilProp>>> _propPools;
    std::vector<EvilProp*> _activeProps;
    EvilProp* _evilHeldProp = nullptr;

    std::vector<engine::Subscription> _boardEvents;
    double _lastInputTime = 0.0;
    int _tapCount = 0;

    bool _smashed = false;
    bool _isRushingSequence = false;
    GameTile* _evilTile = nullptr;
    std::uint32_t _evilTileToken = 0;
    Transitionable* _evilTileListened = nullptr;

    glm::vec3 _goodWindowRest{0.0f};
    glm::vec3 _evilWindowRest{0.0f};
    glm::vec2 _goodWindowAnchorMin{1.0f}, _goodWindowAnchorMax{1.0f};
    glm::vec3 _evilGameRestPosition{0.0f};
    engine::Node* _evilGameParent = nullptr;

    engine::TweenHandle _wiggle;
    engine::TweenHandle _goodWindowScaleTween;
    engine::TweenSequence _goodWindowMove, _evilWindowMove;
    engine::TweenHandle _launch;
    engine::SequenceHandle _shake;

    // The state hashes of Ruvo's window the manager watches.
    static constexpr std::int32_t IdleState = engine::AnimatorHash("Idle");
    static constexpr std::int32_t LaughState = engine::AnimatorHash("Laugh");
    static constexpr std::int32_t DismissStates[4] = {engine::AnimatorHash("Dismiss 1"), engine::AnimatorHash("Dismiss 2"),
                                                      engine::AnimatorHash("Dismiss 3"), engine::AnimatorHash("Dismiss 4")};
};

}  // namespace tuko
