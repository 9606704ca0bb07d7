#pragma once

#include <utility>

#include "engine/core/AnimationCurve.h"

namespace tuko {

// The two-button popups: how the chosen button grows and how long the popup lingers after.
class PopupPanelSettings {
public:
    PopupPanelSettings() = default;
    PopupPanelSettings(float selectedButtonScale, engine::AnimationCurve selectionButtonScaleEase,
        float selectedButtonScaleDuration, float hideAfterSuccessDelay, float hideAfterCancelDelay)
        : _selectedButtonScale(selectedButtonScale), _selectionButtonScaleEase(std::move(selectionButtonScaleEase)),
          _selectedButtonScaleDuration(selectedButtonScaleDuration), _hideAfterSuccessDelay(hideAfterSuccessDelay),
          _hideAfterCancelDelay(hideAfterCancelDelay)
    {
    }

    float SelectedButtonScale() const { return _selectedButtonScale; }
    // Empty by default: the popup then uses the tween library's own ease.
    const engine::AnimationCurve& SelectionButtonScaleEase() const { return _selectionButtonScaleEase; }
    float SelectedButtonScaleDuration() const { return _selectedButtonScaleDuration; }
    float HideAfterSuccessDelay() const { return _hideAfterSuccessDelay; }
    float HideAfterCancelDelay() const { return _hideAfterCancelDelay; }

private:
    float _selectedButtonScale = 1.3f;
    engine::AnimationCurve _selectionButtonScaleEase;
    float _selectedButtonScaleDuration = 0.3f;
    float _hideAfterSuccessDelay = 0.3f;
    float _hideAfterCancelDelay = 0.3f;
};

}  // namespace tuko
