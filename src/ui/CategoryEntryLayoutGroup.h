#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/UILayoutGroup.h"

namespace tuko {

namespace engine {
class Image;
class Label;
}  // namespace engine

// A sinking list of category entries: entries that have sunk far stop taking presses and
// their texts fade with the sink.
class CategoryEntryLayoutGroup : public engine::Cloneable<CategoryEntryLayoutGroup, UILayoutGroup> {
public:
    struct ChildData {
        std::vector<engine::Image*> Images;  // every image under the entry, inactive ones too
        std::vector<engine::Label*> Labels;
    };

    float raycastTargetThreshold = 0.5f;
    float labelAlphaMultiplier = 1.0f;

    const ChildData* Data(const engine::RectTransform& child) const;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void BeforeSink() override;
    void OnUpdatedChild(engine::RectTransform& child, float t) override;

private:
    std::unordered_map<const engine::RectTransform*, ChildData> _childData;
    std::int64_t _updateFrame = -1000;
};

}  // namespace tuko
