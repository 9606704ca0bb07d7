// The sequences the game screen plays: the intro, where Ruvo climbs onto a tile, smashes it
// (the board scrambles once more) and shoots off to his window; the continue of a saved game;
// the victory outro; and the windows coming and going around them.
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/canvas/CanvasTweens.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "puzzle/GameController.h"
#include "world/characters/CharacterManager.h"

namespace tuko {
namespace {

// Ruvo on the board climbs onto his tile in this state, and smashes it when it ends.
constexpr std::string_view EvilGameEntryState = "Appear";

}  // namespace

// Resets what an earlier intro left, seats Ruvo on the tile nearest the board's centre marker and
// waits for that tile to finish showing before he appears. Can be called again for each new game.
void CharacterManager::PlayIntroSequence()
{
    _smashed = false;
    _isRushingSequence = false;
    _mischief.SetRunning(false);
    // A launch left from an earlier intro would go on moving Ruvo after he is seated on the new
    // tile.
    _launch.Kill();
    // A trigger stays set until a transition uses it, so a leftover one would rush this intro from
    // the start.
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
        // Keeps to one subscription at a time: the same tile is not subscribed twice, and a
        // different one replaces the old. The token belongs to _evilTileListened, so the two must
        // change together.
        if (_evilTileListened != _evilTile) {
            if (_evilTileListened) {
                _evilTileListened->StateChanged.Unsubscribe(_evilTileToken);
            }
            _evilTileListened = _evilTile;
            _evilTileToken = _evilTile->StateChanged.SubscribeUnscoped([this](Transitionable&, TransitionState state) { OnEvilTileStateChanged(state); });
        }
        // A tile that is already up won't announce it again, so the handler is called by hand.
        if (_evilTile->State() == TransitionState::ShowFinish) {
            OnEvilTileStateChanged(TransitionState::ShowFinish);
        }
    }
    ShowGoodWindow(true);
    if (Character* tuko = GoodWindow()) {
        tuko->SetTrigger("Intro");
    }
    // Starts the idle count afresh, so time spent before this game doesn't bring on a hint.
    _lastInputTime = Now();
    _tapCount = 0;
}

// Acts once per intro: the first ShowFinish clears _evilTileListened, and later calls return at
// the top.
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

// Works only between the tile's arrival and the smash, and once per intro. It speeds the
// characters on rather than skipping: the smash and its finish event still follow.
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
    // Shrinks the window now; the launch's completion sees the rushing flag and leaves it alone.
    ScaleGoodWindowBack();
}

// Scrambles the board, shakes the island and shoots Ruvo upwards; the rest of the handover waits
// for that launch to complete.
void CharacterManager::Smash()
{
    // Set first, so RushIntroSequence refuses from here on.
    _smashed = true;
    Character* good = GoodWindow();
    if (!_isRushingSequence && good) {
        good->SetBool("Is Shocked", true);
    }
    if (GameController* controller = GameController::Instance(); controller && _evilTile) {
        // Ruvo's own tile is passed as the exception to the shuffle, since he is still standing on
        // it.
        const std::vector<Tile*> except{_evilTile->GetTile()};
        controller->Shuffle(&except, true);
    }
    if (shockwave && _evilGame) {
        shockwave->GetNode().SetPosition(_evilGame->GetNode().Position());
        shockwave->Play();
    }
    StartWorldShake();

    // With no Ruvo to launch there is no tween to wait for, so the finish is raised at once and
    // listeners aren't left waiting.
    if (!_evilGame) {
        IntroSequenceFinished.Raise();
        return;
    }
    const CharacterManagerSettings& s = Settings();
    _launch = engine::BlendableMoveLocalBy(_evilGame->GetNode(), glm::vec3(0.0f, 25.0f, 0.0f), s.launchDuration)
                  .SetEase(s.launchEase)
                  .OnComplete([this] {
                      // Hidden before he is moved to his old parent, so the jump isn't seen.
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
                      // ShowEvilWindow returns early if the window is already up; playing the
                      // state here restarts his entrance in that case too.
                      if (_evilWindow) {
                          _evilWindow->Play("Appear");
                      }
                      // Raised last, so listeners find Ruvo off the board and his window already
                      // told to show.
                      IntroSequenceFinished.Raise();
                  });
}

void CharacterManager::ScaleGoodWindowBack()
{
    if (!goodWindowHolder) {
        return;
    }
    const CharacterManagerSettings& s = Settings();
    // The growing tween from ShowGoodWindow may still be running and would fight over the same
    // scale. The new one starts from whatever size the window has reached.
    _goodWindowScaleTween.Kill();
    _goodWindowScaleTween = engine::ScaleLocal(goodWindowHolder->GetNode(), 1.0f, s.goodWindowScaleDuration).SetEase(s.goodWindowScaleEase);
}

// Puts the window back in its corner before showing it, undoing the anchors, position and scale
// that the outro changes. With large set it grows from 1 to goodWindowScale, 1.6 by default.
void CharacterManager::ShowGoodWindow(bool large)
{
    if (goodWindowHolder) {
        const CharacterManagerSettings& s = Settings();
        // Both tweens go before the values are reset, or their next step would overwrite them.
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

// Does nothing while the window is showing or shown, so its position, mood flags and animation are
// kept in that case.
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

// A saved game skips the smash: both windows come up at normal size and Tuko goes straight to
// idling.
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
    // While the schedule is off, OnUpdate returns before NudgeIdlePlayer, so this holds back the
    // hints as well as the mischief.
    _mischief.SetRunning(false);
    _lastInputTime = Now();
    _tapCount = 0;
}

// Both windows move for one second, each as a joined sequence whose parts run together. Ruvo's
// shrinks to 0.8 while Tuko's grows to 1.8 at the top centre.
void CharacterManager::PlayOutroSequence()
{
    const CharacterManagerSettings& s = Settings();
    if (_evilWindow) {
        _evilWindow->SetTrigger("Outro");
        _evilWindow->SetBool("Is Angry", true);
        _evilWindow->SetBool("Is Talking", false);
    }
    _mischief.SetRunning(false);
    if (Character* tuko = GoodWindow()) {
        // At the default chance of 0.15, a roll of 0.1 plays the special outro and 0.4 the usual
        // one.
        tuko->SetTrigger(Uniform(0.0f, 1.0f) < s.specialOutroChance ? "Outro Special" : "Outro");
    }
    if (evilWindowHolder) {
        engine::Node& node = evilWindowHolder->GetNode();
        // The wiggle scales this same node, so it must end before the scale is set to 1 and
        // tweened.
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
        // Half the window's width at its final size: a width of 4 gives 3.6. The 1.8 must match
        // the scale tween below.
        const glm::vec3 to(rect.Size().x * 0.5f * 1.8f, s.goodWindowOutroY, _goodWindowRest.z);
        auto& tweens = engine::TweensOf(node);
        // The anchors slide from the right corner to the top centre along with the position. The
        // lambdas refer to the holder itself, not to a local copy, so it must outlive the tweens.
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

// Takes back the prop in Ruvo's hand and settles the island before hiding everyone. Props already
// thrown stay in _activeProps and are still gathered by OnPhysicsStep.
void CharacterManager::HideCharacters()
{
    ReturnHeldProp();
    StopWorldShake();
    for (Character* character : characters) {
        if (character) {
            character->Hide();
        }
    }
    _mischief.SetRunning(false);
}

}  // namespace tuko
