#pragma once

#include <vector>

#include "ui/EntryLayoutGroup.h"

namespace tuko {

namespace engine {
class Image;
class Label;
}  // namespace engine

struct CategoryEntryData {
    std::vector<engine::Image*> Images;  // every image under the entry, inactive ones too
    std::vector<engine::Label*> Labels;
};

// A sinking list of category entries, every image and label under each entry taking part.
class CategoryEntryLayoutGroup : public engine::Cloneable<CategoryEntryLayoutGroup, EntryLayoutGroup<CategoryEntryData>> {
public:
    using ChildData = CategoryEntryData;

protected:
    bool Collect(const engine::Node& child, ChildData& data) const override;
    void ApplySink(ChildData& data, bool takesPresses, float labelAlpha) override;
};

}  // namespace tuko
