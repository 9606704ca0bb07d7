#include "ui/CategoryEntryLayoutGroup.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace tuko {

void CategoryEntryLayoutGroup::OnCloned(const engine::CloneMap& map)
{
    UILayoutGroup::OnCloned(map);
    _childData.clear();  // points into the original's entries
    _updateFrame = -1000;
}

const CategoryEntryLayoutGroup::ChildData* CategoryEntryLayoutGroup::Data(const engine::RectTransform& child) const
{
    const auto it = _childData.find(&child);
    return it == _childData.end() ? nullptr : &it->second;
}

void CategoryEntryLayoutGroup::BeforeSink()
{
    // Entries come and go rarely; looking them up every few frames is plenty.
    const auto frame = static_cast<std::int64_t>(Loop().GetClock().FrameCount());
    if (frame - _updateFrame < 3) {
        return;
    }
    _updateFrame = frame;
    _childData.clear();
    const engine::Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node& child = node.Child(i);
        if (const auto* rect = child.Get<engine::RectTransform>()) {
            _childData[rect] = {child.GetAllInChildren<engine::Image>(true), child.GetAllInChildren<engine::Label>(true)};
        }
    }
}

void CategoryEntryLayoutGroup::OnUpdatedChild(engine::RectTransform& child, float t)
{
    const auto it = _childData.find(&child);
    if (it == _childData.end()) {
        return;
    }
    for (engine::Image* image : it->second.Images) {
        image->raycastTarget = t < raycastTargetThreshold;
    }
    for (engine::Label* label : it->second.Labels) {
        label->SetAlpha(1.0f - labelAlphaMultiplier * t);
    }
}

}  // namespace tuko
