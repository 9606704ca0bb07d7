#pragma once

#include <cstdint>
#include <unordered_map>

#include "ui/UILayoutGroup.h"

namespace tuko {

namespace engine {
class Image;
class Label;
}  // namespace engine

// A sinking list of reward entries, each an image with one label: as in the category list,
// sunk entries stop taking presses and their label fades.
class RewardEntryLayoutGroup : public engine::Cloneable<RewardEntryLayoutGroup, UILayoutGroup> {
public:
    struct ChildData {
        engine::Image* Image = nullptr;  // on the entry itself
        engine::Label* Label = nullptr;  // the first label under it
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
