#pragma once

#include "ui/EntryLayoutGroup.h"

namespace tuko {

namespace engine {
class Image;
class Label;
}  // namespace engine

struct RewardEntryData {
    engine::Image* Image = nullptr;  // on the entry itself
    engine::Label* Label = nullptr;  // the first label under it
};

// A sinking list of reward entries, each an image with one label.
class RewardEntryLayoutGroup : public engine::Cloneable<RewardEntryLayoutGroup, EntryLayoutGroup<RewardEntryData>> {
public:
    using ChildData = RewardEntryData;

protected:
    bool Collect(const engine::Node& child, ChildData& data) const override;
    void ApplySink(ChildData& data, bool takesPresses, float labelAlpha) override;
};

}  // namespace tuko
