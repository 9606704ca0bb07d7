#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/platform/IPlatform.h"

namespace tuko {

namespace engine {
class Node;
}

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

// Where a node's interface rectangle lies on the screen; none off a screen canvas.
std::optional<ScreenRect> ScreenRectOf(const engine::Node& node);

// Something the keyboard can reach: a button, or the board's tile cursor. It registers with the
// scene's KeyboardFocus, which moves the focus among the targets of the top screen.
class FocusTarget {
public:
    virtual ~FocusTarget() = default;

    // The node that places the target on a screen (its nearest screen above takes it).
    virtual const engine::Node& FocusNode() const = 0;
    // Reachable now: interactable and fully shown.
    virtual bool CanTakeFocus() const = 0;
    // Where the focus ring goes; none while the target is not on the screen.
    virtual std::optional<ScreenRect> FocusRect() const = 0;
    // Enter or Space: what a tap does.
    virtual void Activate() = 0;
    // A target with places of its own (the board's cells) takes the arrows while focused; false
    // lets the focus move on.
    virtual bool TakeArrow(engine::Key /*key*/) { return false; }
    virtual void OnFocusChanged(bool /*focused*/) {}
};

}  // namespace tuko
