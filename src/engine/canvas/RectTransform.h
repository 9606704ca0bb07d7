#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace tuko::engine {

// A rectangle in its parent's rectangle. Anchors (0..1 of the parent) pin the corners, the
// pivot is the point the node's position stands for, the anchored position is the pivot's
// offset from the anchors' reference point (z goes straight to the node), and sizeDelta is
// what the size adds to the anchors' span. Canvas units; y up.
//
// The node's local position stays the truth for the pose: moving the node (a tween, say)
// moves the anchored position with it.
class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 AnchoredPosition() const { return glm::vec2(AnchoredPosition3D()); }
    void SetAnchoredPosition(const glm::vec2& position);
    glm::vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& position);

    // Size in canvas units, from the parent's size (no parent rectangle: sizeDelta alone).
    glm::vec2 Size() const;
    // Corners relative to the pivot, in the node's local space.
    glm::vec2 RectMin() const { return -pivot * Size(); }
    glm::vec2 RectMax() const { return (glm::vec2(1.0f) - pivot) * Size(); }
    bool Contains(const glm::vec2& local) const;
    // Sets sizeDelta so that the size along an axis (0 x, 1 y) becomes this.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(const glm::vec2& size)
    {
        SetSizeWithCurrentAnchors(0, size.x);
        SetSizeWithCurrentAnchors(1, size.y);
    }
    // Stretch over the whole parent.
    void Stretch(const glm::vec4& insets = glm::vec4(0.0f));  // left, right, top, bottom

    RectTransform* ParentRect() const;
    // Where the pivot stands in the parent's local space for a zero anchored position.
    glm::vec2 ReferencePoint() const;
    // Puts the node where the rectangle says (the canvas calls this top-down each frame).
    void ApplyToNode();

protected:
    void OnCreate() override;

private:
    void SyncFromNode() const;

    mutable glm::vec3 _anchored{0.0f};
    mutable glm::vec3 _written{0.0f};
    mutable glm::vec2 _reference{0.0f};
};

}  // namespace tuko::engine
