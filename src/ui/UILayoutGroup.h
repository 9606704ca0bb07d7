#pragma once

#include "engine/canvas/LayoutGroup.h"
#include "ui/UILayoutGroupSettings.h"

namespace tuko {

namespace engine {
class RectTransform;
}

// A vertical list whose entries sink and tilt towards the top and bottom edges of the view:
// along the view, t runs from 0 at the top to 1 at the bottom; the curve's value b at t sets
// the entry's depth and its tilt about x (forwards in the upper half, backwards in the lower).
class UILayoutGroup : public engine::Cloneable<UILayoutGroup, engine::VerticalLayoutGroup> {
public:
    const UILayoutGroupSettings* settings = nullptr;

    // One sinking pass (runs every frame and after each arrangement).
    void Sink();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnArranged() override;

    // After each child has been placed, with the curve value b.
    virtual void OnUpdatedChild(engine::RectTransform& child, float t);
    // Before the children are placed in a pass.
    virtual void BeforeSink() {}
};

}  // namespace tuko
