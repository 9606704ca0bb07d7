/*
 * Directs the characters of a scene: it sorts them by role, listens to their clip events and
 * animator states, and answers with smashes, props, shaking and mischief. OnCreate seeds the
 * random sources, which OnStart then draws on while it builds the prop pools, subscribes to
 * characters and board, and records rest positions. Clip events matter only from the two evil
 * characters, and state changes only from the evil window. OnDestroy drops the subscriptions
 * before the base class is torn down.
 */
#include "world/characters/CharacterManager.h"

#include <algorithm>
#include <chrono>

#include "board/GameInterface.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"

namespace tuko {

const CharacterManagerSettings& CharacterManager::Settings() const
{
    static const CharacterManagerSettings defaults;
    return settings ? *settings : defaults;
}

// Scales a draw onto the range: 0.25 between 2 and 6 gives 2 + 0.25 * 4 = 3.
float CharacterManager::Uniform(float low, float high)
{
    return low + static_cast<float>(_random.NextDouble()) * (high - low);
}

double CharacterManager::Now() const
{
    return Loop().GetClock().Time();
}

// Relies on the order of TransitionState: whatever is declared before HideStart counts as showing
// or shown. Null counts as hidden.
bool CharacterManager::ShowingOrShown(const Transitionable* transitionable)
{
    return transitionable && transitionable->State() < TransitionState::HideStart;
}

void CharacterManager::OnCreate()
{
    SceneSingleton<CharacterManager>::OnCreate();
    // A seed of 0 or more makes the draws repeatable; a negative one takes the clock's low 31
    // bits, which fit an int32 without turning negative.
    const std::int32_t seed = randomSeed >= 0
                                  ? randomSeed
                                  : static_cast<std::int32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    _random = RandomSource(seed);
    _mischief = MischiefSchedule(seed);
    // The xor gives the prop pool a different seed from the two sources above.
    _weightedPropPool = WeightedPool<std::string>(seed ^ 0x0b1e);
}

void CharacterManager::OnStart()
{
    _mischief.Start(Settings(), _random);

    for (const EvilPropEntry& entry : props) {
        if (!entry.prop) {
            continue;
        }
        // A template named "Crate" is keyed as "Crate(Clone)". Templates with the same name share
        // the pool of the first.
        const std::string key = entry.prop->GetNode().Name() + "(Clone)";
        if (!_propPools.contains(key)) {
            _propPools.emplace(key, std::make_unique<ComponentPool<EvilProp>>(*entry.prop));
        }
    }
    _propDrawFilled = false;

    for (Character* character : characters) {
        if (!character) {
            continue;
        }
        // If two characters have the same id, the later one takes the role. Ids without a role
        // here still get subscribed below.
        switch (character->id) {
        case CharacterId::EvilGame: _evilGame = character; break;
        case CharacterId::EvilWindow: _evilWindow = character; break;
        case CharacterId::GoodWindow: _goodWindow = character; break;
        case CharacterId::TutorialGoodWindow: _tutorialGoodWindow = character; break;
        default: break;
        }
        _characterEvents.push_back(character->AnimationEvent.Subscribe(
            [this](Character& c, std::string_view name) { OnCharacterAnimationEvent(c, name); }));
        _characterEvents.push_back(character->AnimatorStateChanged.Subscribe(
            [this](Character& c, std::int32_t last, std::int32_t current) { OnCharacterAnimatorStateChanged(c, last, current); }));
    }
    // Read once at start, so the character must already be at its rest place under its usual
    // parent.
    if (_evilGame) {
        _evilGameParent = _evilGame->GetNode().Parent();
        _evilGameRestPosition = _evilGame->GetNode().LocalPosition();
    }

    if (goodWindowHolder) {
        _goodWindowRest = goodWindowHolder->AnchoredPosition3D();
        _goodWindowAnchorMin = goodWindowHolder->anchorMin;
        _goodWindowAnchorMax = goodWindowHolder->anchorMax;
    }
    if (evilWindowHolder) {
        _evilWindowRest = evilWindowHolder->AnchoredPosition3D();
    }

    SubscribeBoard();
    RequestUpdate(true);
    RequestPhysicsStep(true);
}

void CharacterManager::OnDestroy()
{
    _boardEvents.clear();
    _characterEvents.clear();
    // This subscription is held by token rather than in the lists above, so it has to be removed
    // by hand.
    if (_evilTileListened) {
        _evilTileListened->StateChanged.Unsubscribe(_evilTileToken);
        _evilTileListened = nullptr;
    }
    _shake.Stop();
    SceneSingleton<CharacterManager>::OnDestroy();
}

// The tutorial's window takes precedence while it is showing; otherwise the result is the ordinary
// one, which may be null.
Character* CharacterManager::GoodWindow() const
{
    if (ShowingOrShown(_tutorialGoodWindow)) {
        return _tutorialGoodWindow;
    }
    return _goodWindow;
}

// The theme manager's active theme comes first, then the board's current theme, and an empty view
// if neither exists.
std::string_view CharacterManager::ActiveThemeId() const
{
    if (const ThemeManager* themes = ThemeManager::Instance(); themes && themes->ActiveTheme()) {
        return themes->ActiveTheme()->Id();
    }
    if (const GameInterface* board = GameInterface::Instance(); board && board->CurrentThemeData()) {
        return board->CurrentThemeData()->Id();
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Animation events and states

void CharacterManager::OnCharacterAnimationEvent(Character& character, std::string_view name)
{
    if (&character == _evilGame) {
        // Further Smash events are ignored while _smashed is set.
        if (name == "Smash" && !_smashed) {
            Smash();
        }
        return;
    }
    if (&character != _evilWindow) {
        return;
    }
    if (name == "Grab Prop") {
        GrabProp();
    } else if (name == "Release Prop") {
        ReleaseProp();
    } else if (name == "Toggle Clutter") {
        if (eyeButtonPressed) {
            eyeButtonPressed(true);
        }
    } else if (name == "Prop Rain") {
        StartWorldShake();
        for (int i = 0; i < 6; ++i) {
            SpawnProp();
        }
    }
}

void CharacterManager::OnCharacterAnimatorStateChanged(Character& character, std::int32_t last, std::int32_t current)
{
    if (&character != _evilWindow) {
        return;
    }
    // Mischief runs only while the evil window idles, so entering another state halts it.
    _mischief.SetRunning(current == IdleState);
    if (current == LaughState) {
        character.SetBool("Is Talking", true);
    } else if (last == LaughState) {
        character.SetBool("Is Talking", false);
    }
    // Tests the state being left, so the anger flag stays up throughout a dismissal and is cleared
    // on the way out.
    if (std::find(std::begin(DismissStates), std::end(DismissStates), last) != std::end(DismissStates)) {
        character.SetBool("Is Angry", false);
    }
}

}  // namespace tuko
