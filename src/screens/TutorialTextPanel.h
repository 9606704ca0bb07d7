#pragma once

#include <functional>
#include <string>

#include "ui/Transitionable.h"

namespace tuko {

namespace engine {
class Label;
}
class FadeGroupTransitionable;

// The lesson's instruction panel: one text at a time, faded out before it changes and faded in
// again after. A change runs two steps: once the panel is out (at once when it already is),
// then, if that step put a new text up, once the panel is fully back in.
class TutorialTextPanel {
public:
    TutorialTextPanel() = default;
    TutorialTextPanel(const TutorialTextPanel&) = delete;
    TutorialTextPanel& operator=(const TutorialTextPanel&) = delete;

    void Bind(engine::Label* label, FadeGroupTransitionable* fade)
    {
        _label = label;
        _fade = fade;
    }

    // Replaces a change still under way: its steps do not run.
    void Change(std::function<void()> onHidden, std::function<void()> onShown);
    // Called from onHidden: sets the text and fades the panel in.
    void ShowText(const std::string& text);
    // Stops waiting for the panel; a change under way runs no further step.
    void Forget();

    engine::Label* Label() const { return _label; }
    FadeGroupTransitionable* Fade() const { return _fade; }
    bool IsHidden() const;
    const std::string& Text() const;

private:
    void OnFadeStateChanged(TransitionState state);

    engine::Label* _label = nullptr;
    FadeGroupTransitionable* _fade = nullptr;
    std::function<void()> _onHidden;
    std::function<void()> _onShown;
    engine::Subscription _fadeChanged;
};

}  // namespace tuko
