#include "world/characters/CharacterManager.h"

#include <algorithm>
#include <chrono>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/CanvasTweens.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"

namespace tuko {

namespace {

bool ShowingOrShown(const Transitionable* t) { return t && t->State() < TransitionState::HideStart; }

constexpr float HintIdleSeconds = 60.0f;
constexpr float MischiefCooldownSeconds = 2.0f;
constexpr int SlapTapCount = 20;
// Ruvo on the board climbs onto his tile in this state, and smashes it when it ends.
constexpr std::string_view EvilGameEntryState = "Appear";

}  // namespace

const CharacterManagerSettings& CharacterManager::Settings() const
{
    static const CharacterManagerSettings defaults;
    return settings ? *settings : defaults;
}

float CharacterManager::Uniform(float low, float high)
{
    return low + static_cast<float>(_random.NextDouble()) * (high - low);
}

double CharacterManager::Now() const
{
    return Loop().GetClock().Time();
}

void CharacterManager::OnCreate()
{
    SceneSingleton<CharacterManager>::OnCreate();
    const std::int32_t seed = randomSeed >= 0
                                  ? randomSeed
                                  : static_cast<std::int32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    _random = RandomSource(seed);
    _weightedMischiefPool = WeightedPool<MischiefKind>(seed ^ 0x5a17);
    _weightedPropPool = WeightedPool<std::string>(seed ^ 0x0b1e);
}

void CharacterManager::OnStart()
{
    const CharacterManagerSettings& s = Settings();
    _mischiefTimer = Uniform(45.0f, 60.0f);

    _weightedMischiefPool.Clear();
    _weightedMischiefPool.Add(MischiefKind::Mock, s.mockWeight);
    _weightedMischiefPool.Add(MischiefKind::TossProp, s.tossPropWeight);
    _weightedMischiefPool.Add(MischiefKind::ToggleClutter, s.toggleClutterWeight);
    _weightedMischiefPool.Add(MischiefKind::PropRain, s.propRainWeight);

    for (const EvilPropEntry& entry : props) {
        if (!entry.prop) {
            continue;
        }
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
        switch (character->id) {
        case CharacterId::EvilGame: _evilGame = character; break;
        case CharacterId::EvilWindow: _evilWindow = character; break;
        case CharacterId::GoodWindow: _goodWindow = character; break;
        case CharacterId::TutorialGoodWindow: _tutorialGoodWindow = character; break;
        default: break;
        }
        const auto event = character->AnimationEvent.SubscribeUnscoped(
            [this](Character& c, std::string_view name) { OnCharacterAnimationEvent(c, name); });
        const auto state = character->AnimatorStateChanged.SubscribeUnscoped(
            [this](Character& c, std::int32_t last, std::int32_t current) { OnCharacterAnimatorStateChanged(c, last, current); });
        _characterTokens.push_back({character, {event, state}});
    }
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
    UnsubscribeBoard();
    for (auto& [character, tokens] : _characterTokens) {
        character->AnimationEvent.Unsubscribe(tokens.first);
        character->AnimatorStateChanged.Unsubscribe(tokens.second);
    }
    _characterTokens.clear();
    if (_evilTileListened) {
        _evilTileListened->StateChanged.Unsubscribe(_evilTileToken);
        _evilTileListened = nullptr;
    }
    _shake.Stop();
    SceneSingleton<CharacterManager>::OnDestroy();
}

void CharacterManager::SubscribeBoard()
{
    GameInterface* board = GameInterface::Instance();
    if (!board || _boardSubscribed) {
        return;
    }
    _boardSubscribed = true;
    _board.pressed = board->TilePressed.SubscribeUnscoped([this](GameTile* t, bool s) { OnGameTilePressed(t, s); });
    _board.selected = board->TileSelected.SubscribeUnscoped([this](GameTile* t) { OnGameTileSelected(t); });
    _board.deselected = board->TileDeselected.SubscribeUnscoped([this](GameTile* t) { OnGameTileDeselected(t); });
    _board.swapping = board->TilesSwapping.SubscribeUnscoped([this](GameTile* a, GameTile* b) { OnGameTilesSwapping(a, b); });
}

void CharacterManager::UnsubscribeBoard()
{
    GameInterface* board = GameInterface::Instance();
    if (!board || !_boardSubscribed) {
        return;
    }
    _boardSubscribed = false;
    board->TilePressed.Unsubscribe(_board.pressed);
    board->TileSelected.Unsubscribe(_board.selected);
    board->TileDeselected.Unsubscribe(_board.deselected);
    board->TilesSwapping.Unsubscribe(_board.swapping);
}

Character* CharacterManager::GoodWindow() const
{
    if (ShowingOrShown(_tutorialGoodWindow)) {
        return _tutorialGoodWindow;
    }
    return _goodWindow;
}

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
// The mischief timer

void CharacterManager::OnUpdate(float deltaTime)
{
    if (!_enableMischiefTimer) {
        // Never straight after Ruvo settles back into his idle.
        _mischiefTimer = std::max(_mischiefTimer, MischiefCooldownSeconds);
        return;
    }
    if (ShowingOrShown(_goodWindow) && Now() - _lastInputTime > HintIdleSeconds) {
        _goodWindow->SetTrigger("Hint");
        _lastInputTime = Now();
    }
    if (!ShowingOrShown(_evilWindow)) {
        return;
    }
    if (const UIScreenManager* screens = UIScreenManager::Instance()) {
        if (const UIScreen* pause = screens->GetScreen(UIScreenId::Pause); pause && pause->State() != TransitionState::HideFinish) {
            return;
        }
        // Ruvo only watches the lesson: nothing may land on the board Tuko is explaining.
        if (const UIScreen* tutorial = screens->GetScreen(UIScreenId::Tutorial); tutorial && tutorial->State() != TransitionState::HideFinish) {
            return;
        }
    }
    _mischiefTimer -= deltaTime;
    if (_mischiefTimer <= 0.0f) {
        SetEvilMischief();
    }
}

void CharacterManager::SetEvilMischief()
{
    MischiefKind kind = _weightedMischiefPool.GetElement();
    // Theme "E" has no clutter to toggle. The weights leave some other kind possible.
    if (ActiveThemeId() == "E" && Settings().mockWeight + Settings().tossPropWeight + Settings().propRainWeight > 0.0f) {
        while (kind == MischiefKind::ToggleClutter) {
            kind = _weightedMischiefPool.GetElement();
        }
    }
    if (_evilWindow) {
        _evilWindow->SetInteger("Mischief Type", static_cast<int>(kind));
        _evilWindow->SetTrigger("Mischief");
    }
    KillWiggle();
    if (evilWindowHolder) {
        const CharacterManagerSettings& s = Settings();
        _wiggle = engine::BlendableScaleBy(evilWindowHolder->GetNode(), glm::vec3(0.5f), s.evilWindowWiggleDuration)
                      .SetEase(s.evilWindowWiggleCurve)
                      .SetDelay(1.5f);
    }
    _mischiefTimer = Uniform(Settings().minAppearInterval, Settings().maxAppearInterval);
}

void CharacterManager::KillWiggle()
{
    _wiggle.Kill(true);
    _wiggle = {};
}

// ---------------------------------------------------------------------------------------------
// Animation events and states

void CharacterManager::OnCharacterAnimationEvent(Character& character, std::string_view name)
{
    if (&character == _evilGame) {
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
    _enableMischiefTimer = current == IdleState;
    if (current == LaughState) {
        character.SetBool("Is Talking", true);
    } else if (last == LaughState) {
        character.SetBool("Is Talking", false);
    }
    if (std::find(std::begin(DismissStates), std::end(DismissStates), last) != std::end(DismissStates)) {
        character.SetBool("Is Angry", false);
    }
}

void CharacterManager::Smash()
{
    _smashed = true;
    Character* good = GoodWindow();
    if (!_isRushingSequence && good) {
        good->SetBool("Is Shocked", true);
    }
    if (GameController* controller = GameController::Instance(); controller && _evilTile) {
        const std::vector<Tile*> except{_evilTile->GetTile()};
        controller->Shuffle(&except, true);
    }
    if (shockwave && _evilGame) {
        shockwave->GetNode().SetPosition(_evilGame->GetNode().Position());
        shockwave->Play();
    }
    StartWorldShake();

    if (!_evilGame) {
        IntroSequenceFinished.Raise();
        return;
    }
    const CharacterManagerSettings& s = Settings();
    _launch = engine::BlendableMoveLocalBy(_evilGame->GetNode(), glm::vec3(0.0f, 25.0f, 0.0f), s.launchDuration)
                  .SetEase(s.launchEase)
                  .OnComplete([this] {
                      _evilGame->HideInstant();
                      // Off the tile again: the tile goes back to its pool with the board.
                      _evilGame->GetNode().SetParent(_evilGameParent, false);
                      if (!_isRushingSequence) {
                          if (Character* tuko = GoodWindow()) {
                              tuko->SetBool("Is Shocked", false);
                          }
                          ScaleGoodWindowBack();
                      }
                      ShowEvilWindow();
                      if (_evilWindow) {
                          _evilWindow->Play("Appear");
                      }
                      IntroSequenceFinished.Raise();
                  });
}

// ---------------------------------------------------------------------------------------------
// Sequences

void CharacterManager::PlayIntroSequence()
{
    _smashed = false;
    _isRushingSequence = false;
    _enableMischiefTimer = false;
    _launch.Kill();
    if (_evilGame) {
        _evilGame->ResetTrigger("Rush");
    }
    if (evilWindowHolder) {
        evilWindowHolder->SetAnchoredPosition3D(_evilWindowRest);
        evilWindowHolder->GetNode().SetLocalScale(glm::vec3(1.0f));
    }
    GameInterface* board = GameInterface::Instance();
    _evilTile = board && propSpawnTarget ? board->GetTileClosestTo(propSpawnTarget->Position()) : nullptr;
    if (_evilGame && _evilTile) {
        _evilGame->GetNode().SetParent(&_evilTile->GetNode(), false);
        _evilGame->GetNode().SetLocalPosition(_evilGameRestPosition);
        _evilGame->GetNode().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (_evilTileListened != _evilTile) {
            if (_evilTileListened) {
                _evilTileListened->StateChanged.Unsubscribe(_evilTileToken);
            }
            _evilTileListened = _evilTile;
            _evilTileToken = _evilTile->StateChanged.SubscribeUnscoped([this](Transitionable&, TransitionState state) { OnEvilTileStateChanged(state); });
        }
        if (_evilTile->State() == TransitionState::ShowFinish) {
            OnEvilTileStateChanged(TransitionState::ShowFinish);
        }
    }
    ShowGoodWindow(true);
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Intro");
    }
    _lastInputTime = Now();
    _tapCount = 0;
}

void CharacterManager::OnEvilTileStateChanged(TransitionState state)
{
    if (state != TransitionState::ShowFinish || !_evilTileListened) {
        return;
    }
    // Unsubscribing from inside the raise is safe; keep the tile for the smash.
    _evilTileListened->StateChanged.Unsubscribe(_evilTileToken);
    _evilTileListened = nullptr;
    if (_evilGame) {
        // From the top: the last intro left him at the end of his smash.
        _evilGame->Show();
        _evilGame->Play(EvilGameEntryState);
    }
}

void CharacterManager::RushIntroSequence()
{
    if (_smashed || _isRushingSequence || !_evilTile || _evilTile->State() != TransitionState::ShowFinish) {
        return;
    }
    _isRushingSequence = true;
    if (_evilGame) {
        _evilGame->SetTrigger("Rush");
    }
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Rush");
        tuko->SetBool("Is Shocked", false);
    }
    ScaleGoodWindowBack();
}

void CharacterManager::ScaleGoodWindowBack()
{
    if (!goodWindowHolder) {
        return;
    }
    const CharacterManagerSettings& s = Settings();
    _goodWindowScaleTween.Kill();
    _goodWindowScaleTween = engine::ScaleLocal(goodWindowHolder->GetNode(), 1.0f, s.goodWindowScaleDuration).SetEase(s.goodWindowScaleEase);
}

void CharacterManager::ShowGoodWindow(bool large)
{
    if (goodWindowHolder) {
        const CharacterManagerSettings& s = Settings();
        _goodWindowMove.Kill();
        _goodWindowScaleTween.Kill();
        goodWindowHolder->anchorMin = glm::vec2(1.0f);
        goodWindowHolder->anchorMax = glm::vec2(1.0f);
        goodWindowHolder->SetAnchoredPosition3D(_goodWindowRest);
        goodWindowHolder->GetNode().SetLocalScale(glm::vec3(1.0f));
        _goodWindowScaleTween = engine::ScaleLocal(goodWindowHolder->GetNode(), large ? s.goodWindowScale : 1.0f, s.goodWindowScaleDuration)
                                    .SetEase(s.goodWindowScaleEase);
    }
    if (Character* tuko = GoodWindow()) {
        tuko->Show();
    }
}

void CharacterManager::ShowEvilWindow()
{
    if (!_evilWindow || ShowingOrShown(_evilWindow)) {
        return;
    }
    if (evilWindowHolder) {
        _evilWindowMove.Kill();
        evilWindowHolder->SetAnchoredPosition3D(_evilWindowRest);
        evilWindowHolder->GetNode().SetLocalScale(glm::vec3(1.0f));
    }
    _evilWindow->Show();
    _evilWindow->Play("Appear");
    _evilWindow->SetBool("Is Angry", false);
    _evilWindow->SetBool("Is Talking", false);
}

void CharacterManager::PlayContinueSequence()
{
    ShowEvilWindow();
    ShowGoodWindow(false);
    if (_evilWindow) {
        _evilWindow->Play("Appear");
    }
    if (Character* tuko = GoodWindow()) {
        tuko->Play("Idle 1");
    }
    _enableMischiefTimer = false;
    _lastInputTime = Now();
    _tapCount = 0;
}

void CharacterManager::PlayOutroSequence()
{
    const CharacterManagerSettings& s = Settings();
    if (_evilWindow) {
        _evilWindow->SetTrigger("Outro");
        _evilWindow->SetBool("Is Angry", true);
        _evilWindow->SetBool("Is Talking", false);
    }
    _enableMischiefTimer = false;
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger(Uniform(0.0f, 1.0f) < s.specialOutroChance ? "Outro Special" : "Outro");
    }
    if (evilWindowHolder) {
        engine::Node& node = evilWindowHolder->GetNode();
        KillWiggle();
        _evilWindowMove.Kill();
        evilWindowHolder->SetAnchoredPosition3D(_evilWindowRest);
        node.SetLocalScale(glm::vec3(1.0f));
        _evilWindowMove = engine::NewSequence(node)
                              .Join(engine::ScaleLocal(node, 0.8f, 1.0f).SetEase(s.windowMoveEase))
                              .Join(engine::AnchorPos3DTo(*evilWindowHolder, s.evilWindowOutroPosition, 1.0f).SetEase(s.windowMoveEase));
    }
    if (goodWindowHolder) {
        engine::Node& node = goodWindowHolder->GetNode();
        engine::RectTransform& rect = *goodWindowHolder;
        _goodWindowMove.Kill();
        _goodWindowScaleTween.Kill();
        const glm::vec3 to(rect.Size().x * 0.5f * 1.8f, s.goodWindowOutroY, _goodWindowRest.z);
        auto& tweens = engine::TweensOf(node);
        _goodWindowMove =
            engine::NewSequence(node)
                .Join(engine::ScaleLocal(node, 1.8f, 1.0f).SetEase(s.windowMoveEase))
                .Join(tweens.To([&rect] { return rect.anchorMin; }, [&rect](glm::vec2 v) { rect.anchorMin = v; }, glm::vec2(0.5f, 1.0f), 1.0f)
                          .SetEase(s.windowMoveEase))
                .Join(tweens.To([&rect] { return rect.anchorMax; }, [&rect](glm::vec2 v) { rect.anchorMax = v; }, glm::vec2(0.5f, 1.0f), 1.0f)
                          .SetEase(s.windowMoveEase))
                .Join(engine::AnchorPos3DTo(rect, to, 1.0f).SetEase(s.windowMoveEase));
    }
}

void CharacterManager::HideCharacters()
{
    ReturnHeldProp();
    StopWorldShake();
    for (Character* character : characters) {
        if (character) {
            character->Hide();
        }
    }
    _enableMischiefTimer = false;
}

// ---------------------------------------------------------------------------------------------
// Input

void CharacterManager::OnGoodWindowTapped()
{
    if (++_tapCount >= SlapTapCount) {
        _tapCount = 0;
        if (Character* tuko = GoodWindow()) {
            tuko->SetTrigger("Slap");
        }
    }
}

void CharacterManager::OnEvilWindowTapped()
{
    _enableMischiefTimer = false;
    ReturnHeldProp();
    KillWiggle();
    if (_evilWindow) {
        _evilWindow->SetTrigger("Dismiss");
        _evilWindow->SetBool("Is Angry", true);
        _evilWindow->SetBool("Is Talking", false);
    }
}

void CharacterManager::OnGameTilePressed(GameTile* tile, bool selectable)
{
    if (selectable) {
        return;
    }
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Refuse");
    }
    LaunchPropsFromTile(tile);
}

void CharacterManager::OnGameTileSelected(GameTile* tile)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Lift");
        tuko->SetBool("Is Lifting", true);
    }
    // The tile is on its way up by then.
    EventScheduler::Schedule(0.15f, [this, tile] {
        // Only while the tile still stands on this board: a board taken down meanwhile keeps
        // its tiles in pools, not on the island.
        GameInterface* board = GameInterface::Instance();
        if (!board) {
            return;
        }
        for (const auto& [coordinates, standing] : board->GameTileMap()) {
            if (standing == tile) {
                LaunchPropsFromTile(tile);
                return;
            }
        }
    });
}

void CharacterManager::OnGameTileDeselected(GameTile* /*tile*/)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Lower");
        tuko->SetBool("Is Lifting", false);
    }
}

void CharacterManager::OnGameTilesSwapping(GameTile* /*first*/, GameTile* /*second*/)
{
    _lastInputTime = Now();
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Swap");
        tuko->SetBool("Is Lifting", false);
    }
}

}  // namespace tuko
