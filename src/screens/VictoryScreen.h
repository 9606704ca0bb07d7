#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Label;
class Node;
}  // namespace engine
class FitCanvasToCamera;
class ScreenKit;
class TransitionableLabel;

// The popup over a solved board: a cheer from a shuffled cycle of six, the camera rising and
// circling the island, and, a moment later, "tap to continue". A tap and the back key both go
// back to level selection, or on to world selection when this victory ended the tutorial.
class VictoryScreen : public UIScreen {
public:
    static VictoryScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Victory; }
    bool TryGoBack() override;
    void UpdateTexts() override;

    // Bound to the full-screen touch listener: a tap is a back press.
    void OnGameScreenPressed();

    bool IsTutorial() const { return _isTutorial; }
    // The order the six cheers come in, drawn once per run.
    const std::array<std::int32_t, 6>& Order() const { return _order; }

    FitCanvasToCamera* _fitToCamera = nullptr;
    engine::Node* _cameraHolder = nullptr;
    TransitionableLabel* _label = nullptr;
    Transitionable* _panel = nullptr;
    TransitionableLabel* _tapToContinueLabel = nullptr;
    float _tapToContinueLabelDelay = 1.5f;
    glm::vec3 _raiseHeight{0.0f, 2.0f, 0.0f};
    float _lowerTime = 1.2f;
    float _lowerAngle = 12.0f;
    float _rotationTime = 24.0f;
    engine::AnimationCurve _lowerEase = engine::AnimationCurve::EaseInOut();

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnHideStarted() override;

private:
    void MoveCamera();

    std::array<std::int32_t, 6> _order{0, 1, 2, 3, 4, 5};
    std::int32_t _textIndex = 0;
    bool _isTutorial = false;
};

}  // namespace tuko
