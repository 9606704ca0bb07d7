/*
 * Finds the image and label that make up a reward entry, then passes the sink's press and fade
 * values on to them.
 */
#include "ui/RewardEntryLayoutGroup.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"

namespace tuko {

bool RewardEntryLayoutGroup::Collect(const engine::Node& child, ChildData& data) const
{
    data = {child.Get<engine::Image>(), child.GetInChildren<engine::Label>(true)};
    // An entry missing either part yields false; ApplySink dereferences both unchecked.
    return data.Image && data.Label;
}

void RewardEntryLayoutGroup::ApplySink(ChildData& data, bool takesPresses, float labelAlpha)
{
    data.Image->raycastTarget = takesPresses;
    data.Label->SetAlpha(labelAlpha);
}

}  // namespace tuko
