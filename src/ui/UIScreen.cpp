/*
 * Ties a screen's canvas, pointer hits and texts to the show and hide steps of its composite base.
 * The canvas goes on before the base starts a show and off after the base has finished a hide,
 * while hits open last and close first. Texts are refreshed through a dirty flag that a language
 * change sets while the screen is hidden. A block flag can hold back the end of a transition until
 * it is cleared.
 */
#include "ui/UIScreen.h"

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "services/LanguageManager.h"

namespace tuko {

const char* ToString(UIScreenId id)
{
    switch (id) {
    case UIScreenId::None: return "None";
    case UIScreenId::Title: return "Title";
    case UIScreenId::Settings: return "Settings";
    case UIScreenId::LevelSelect: return "LevelSelect";
    case UIScreenId::Game: return "Game";
    case UIScreenId::Pause: return "Pause";
    case UIScreenId::Victory: return "Victory";
    case UIScreenId::WorldSelect: return "WorldSelect";
    case UIScreenId::Busy: return "Busy";
    case UIScreenId::Tutorial: return "Tutorial";
    case UIScreenId::Quit: return "Quit";
    case UIScreenId::Dialog: return "Dialog";
    case UIScreenId::Controls: return "Controls";
    case UIScreenId::Story: return "Story";
    }
    return "?";
}

void UIScreen::OnCreate()
{
    TransitionableComposite::OnCreate();
    _canvas = GetNode().Get<engine::Canvas>();
    _raycaster = GetNode().Get<engine::AlphaGroup>();
    // The group is added when the node has none, so hit switching works on every screen; the
    // canvas stays optional and is checked at each use.
    if (!_raycaster) {
        _raycaster = &GetNode().Add<engine::AlphaGroup>();
    }
    if (_canvas) {
        _canvas->SetEnabled(false);
    }
    SetHitTesting(false);
    _textsDirty = true;
}

void UIScreen::OnStart()
{
    TransitionableComposite::OnStart();
    if (LanguageManager* language = LanguageManager::Instance()) {
        _languageChanged = language->OnLanguageChanged.Subscribe([this] { OnLanguageChanged(); });
    }
}

void UIScreen::OnDestroy()
{
    _languageChanged.Reset();
    TransitionableComposite::OnDestroy();
}

void UIScreen::SetHitTesting(bool value)
{
    if (_raycaster) {
        _raycaster->blocksRaycasts = value;
    }
}

bool UIScreen::AcceptsPointers() const { return _raycaster && _raycaster->blocksRaycasts; }

void UIScreen::OnLanguageChanged()
{
    // Showing, shown and hiding screens are refreshed at once, since their texts may be in view.
    if (State() != TransitionState::HideFinish) {
        UpdateTexts();
    } else {
        _textsDirty = true;
    }
}

void UIScreen::OnShowStarted()
{
    if (_textsDirty) {
        _textsDirty = false;
        UpdateTexts();
    }
    if (_canvas) {
        _canvas->SetEnabled(true);
    }
    TransitionableComposite::OnShowStarted();
}

// Instant switches keep the same canvas and hit-tester rule as animated ones.
void UIScreen::OnShowInstant()
{
    if (_textsDirty) {
        _textsDirty = false;
        UpdateTexts();
    }
    if (_canvas) {
        _canvas->SetEnabled(true);
    }
    TransitionableComposite::OnShowInstant();
}

void UIScreen::OnHideInstant()
{
    SetHitTesting(false);
    TransitionableComposite::OnHideInstant();
}

void UIScreen::OnShowFinished()
{
    TransitionableComposite::OnShowFinished();
    SetHitTesting(true);
}

void UIScreen::OnHideStarted()
{
    SetHitTesting(false);
    TransitionableComposite::OnHideStarted();
}

void UIScreen::OnHideFinished()
{
    TransitionableComposite::OnHideFinished();
    if (_canvas) {
        _canvas->SetEnabled(false);
    }
}

void UIScreen::FinishTransition()
{
    // Returning here leaves the state in transition, which SetBlockTransitionFinish later relies
    // on to see that a finish is still owed.
    if (_blockTransitionFinish) {
        return;
    }
    TransitionableComposite::FinishTransition();
}

void UIScreen::SetBlockTransitionFinish(bool value)
{
    _blockTransitionFinish = value;
    // The flag is already cleared here, so the call passes the check in FinishTransition. With
    // children still running the count is above 0 and nothing is forced.
    if (!value && IsInTransition(State()) && activeTransitionCount == 0) {
        FinishTransition();
    }
}

}  // namespace tuko
