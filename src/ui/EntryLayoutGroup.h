#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "ui/UILayoutGroup.h"

namespace tuko {

// Base of the sinking lists of entries: entries that have sunk past the threshold stop taking
// presses and their texts fade with the sink. A subclass says which parts of an entry it keeps
// (ChildData) and how the sink reaches them.
template <class ChildData>
class EntryLayoutGroup : public UILayoutGroup {
public:
    float raycastTargetThreshold = 0.5f;
    float labelAlphaMultiplier = 1.0f;

    // Null for a child not seen (yet) or without the parts an entry needs.
    const ChildData* Data(const engine::RectTransform& child) const
    {
        const auto it = _childData.find(&child);
        return it == _childData.end() ? nullptr : &it->second;
    }

protected:
    // False when the child lacks what an entry is made of.
    virtual bool Collect(const engine::Node& child, ChildData& data) const = 0;
    virtual void ApplySink(ChildData& data, bool takesPresses, float labelAlpha) = 0;

    void OnCloned(const engine::CloneMap& map) override
    {
        UILayoutGroup::OnCloned(map);
        _childData.clear();  // points into the original's entries
        _updateFrame = -1000;
    }

    void BeforeSink() override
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
            const auto* rect = child.Get<engine::RectTransform>();
            ChildData data;
            if (rect && Collect(child, data)) {
                _childData[rect] = std::move(data);
            }
        }
    }

    void OnUpdatedChild(engine::RectTransform& child, float t) override
    {
        const auto it = _childData.find(&child);
        if (it != _childData.end()) {
            ApplySink(it->second, t < raycastTargetThreshold, 1.0f - labelAlphaMultiplier * t);
        }
    }

private:
    std::unordered_map<const engine::RectTransform*, ChildData> _childData;
    std::int64_t _updateFrame = -1000;
};

}  // namespace tuko
