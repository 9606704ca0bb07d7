#pragma once

#include "engine/scene/Component.h"

namespace tuko::engine {

// Fades everything below it: alphas of nested groups multiply. A group that does not block
// raycasts lets pointers through to what lies behind.
class AlphaGroup : public Cloneable<AlphaGroup> {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
};

// Clips the graphics below it to its rectangle (scroll view viewports); pointers outside it
// miss them too.
class RectMask : public Cloneable<RectMask> {};

// Sizes a child of a layout group asks for. Negative means "no opinion".
class LayoutElement : public Cloneable<LayoutElement> {
public:
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
};

}  // namespace tuko::engine
