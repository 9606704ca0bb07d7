#pragma once

#include "engine/scene/Component.h"
#include "ui/FocusTarget.h"

namespace tuko {

namespace engine {
class Slider;
}

// Lets the keyboard reach a slider: left and right move it a step, up and down move on.
class SliderFocus : public engine::Component, public FocusTarget {
public:
    explicit SliderFocus(engine::Slider& slider) : _slider(slider) {}

    float step = 0.1f;

    const engine::Node& FocusNode() const override { return GetNode(); }
    bool CanTakeFocus() const override;
    std::optional<ScreenRect> FocusRect() const override { return ScreenRectOf(GetNode()); }
    void Activate() override {}
    bool TakeArrow(engine::Key key) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Slider& _slider;
};

}  // namespace tuko
