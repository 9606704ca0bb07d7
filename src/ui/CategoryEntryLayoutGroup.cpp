/*
 * Gathers the images and labels under an entry and passes the sink on to them: press-taking to the
 * images, alpha to the labels.
 */
#include "ui/CategoryEntryLayoutGroup.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"

namespace tuko {

bool CategoryEntryLayoutGroup::Collect(const engine::Node& child, ChildData& data) const
{
    data = {child.GetAllInChildren<engine::Image>(true), child.GetAllInChildren<engine::Label>(true)};
    // An entry without images or labels is kept too, with empty lists.
    return true;
}

void CategoryEntryLayoutGroup::ApplySink(ChildData& data, bool takesPresses, float labelAlpha)
{
    for (engine::Image* image : data.Images) {
        image->raycastTarget = takesPresses;
    }
    for (engine::Label* label : data.Labels) {
        label->SetAlpha(labelAlpha);
    }
}

}  // namespace tuko
