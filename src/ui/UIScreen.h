#pragma once

#include "engine/core/Event.h"
#include "ui/TransitionableComposite.h"
#include "ui/UIScreenId.h"

namespace tuko {

namespace engine {
class AlphaGroup;
class Canvas;
}  // namespace engine

// Base of every screen: a composite of the screen's widgets whose canvas (on the screen's node)
// draws from its show start to its hide finish and which takes pointers only while fully shown.
// Texts refresh lazily: a language change while hidden waits for the next show.
class UIScreen : public TransitionableComposite {
public:
    UIScreen() = default;

    UIScreenLayer layer = UIScreenLayer::Default;
    bool isPopup = false;          // a popup never becomes the active screen
    bool playAppearSound = true;

    bool IsPopup() const { return isPopup; }
    bool PlayAppearSound() const { return playAppearSound; }

    virtual UIScreenId Id() const = 0;
    // Asked when the back key reaches this screen; true sends the manager back to the
    // previous screen. Screens that handle back themselves make their own request and say false.
    virtual bool TryGoBack() { return true; }
    // Sets every localized text of the screen.
    virtual void UpdateTexts() {}

    // While set the screen's transition cannot finish: for hides that wait on the screen's own
    // work. Clearing it finishes a transition whose children are all done.
    void SetBlockTransitionFinish(bool value);

    void FinishTransition() override;

    engine::Canvas* Canvas() const { return _canvas; }
    // Pointer hits reach the screen's widgets only while this is on.
    bool AcceptsPointers() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideInstant() override;
    void OnHideFinished() override;

    void OnLanguageChanged();

private:
    void SetHitTesting(bool value);

    engine::Canvas* _canvas = nullptr;
    // The screen's hit switch: an alpha group on the screen's node that lets pointers through
    // while the screen is not fully shown.
    engine::AlphaGroup* _raycaster = nullptr;
    bool _blockTransitionFinish = false;
    bool _textsDirty = true;
    engine::Subscription _languageChanged;
};

}  // namespace tuko
