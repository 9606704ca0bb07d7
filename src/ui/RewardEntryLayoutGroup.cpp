#include "ui/RewardEntryLayoutGroup.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace tuko {

void RewardEntryLayoutGroup::OnCloned(const engine::CloneMap& map)
{
    UILayoutGroup::OnCloned(map);
    _childData.clear();  // points into the original's entries
    _updateFrame = -1000;
}

const RewardEntryLayoutGroup::ChildData* RewardEntryLayoutGroup::Data(const engine::RectTransform& child) const
{
    const auto it = _childData.find(&child);
    return it == _childData.end() ? nullptr : &it->second;
}

void RewardEntryLayoutGroup::BeforeSink()
{
    const auto frame = static_cast<std::int64_t>(Loop().GetClock().FrameCount());
    if (frame - _updateFrame < 3) {
        return;
    }
    _updateFrame = frame;
    _childData.clear();
    const engine::Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node& child = node.Child(i);
        const auto* rect = child.Get<engine::RectTransform>();
        auto* image = child.Get<engine::Image>();
        auto* label = child.GetInChildren<engine::Label>(true);
        if (rect && image && label) {
            _childData[rect] = {image, label};
        }
    }
}

void RewardEntryLayoutGroup::OnUpdatedChild(engine::RectTransform& child, float t)
{
    const auto it = _childData.find(&child);
    if (it == _childData.end()) {
        return;
    }
    it->second.Image->raycastTarget = t < raycastTargetThreshold;
    it->second.Label->SetAlpha(1.0f - labelAlphaMultiplier * t);
}

}  // namespace tuko
