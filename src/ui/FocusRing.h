#pragma once

#include <optional>

#include <glm/vec4.hpp>

#include "engine/canvas/Graphic.h"
#include "ui/FocusTarget.h"

namespace tuko {

// The frame around the keyboard's focus: a bright band inside a dark one, so it reads on light
// and dark faces alike and by its shape, not by a colour change of the button.
class FocusRing : public engine::Graphic {
public:
    glm::vec4 innerColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 outerColor{0.05f, 0.09f, 0.16f, 0.95f};
    float gap = 6.0f;         // from the target's edge to the band, pixels
    float band = 4.0f;        // the bright band
    float outline = 2.5f;     // the dark edge on each side of it
    float cornerLength = 14.0f;  // the corner marks that stand out of the frame

    // The rectangle framed this frame (none: no ring).
    const std::optional<ScreenRect>& Framed() const { return _framed; }

    void Populate(engine::UiDrawList& out, const engine::GraphicContext& context) override;

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float deltaTime) override;

private:
    std::optional<ScreenRect> _framed;
};

}  // namespace tuko
