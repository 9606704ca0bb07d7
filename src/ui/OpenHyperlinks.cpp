/*
 * Turns a click on a label into a browser request: the label finds the link under the pointer, the
 * URL check filters it and the platform opens it.
 */
#include "ui/OpenHyperlinks.h"

#include <optional>
#include <string>

#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/UrlPolicy.h"

namespace tuko {

void OpenHyperlinks::OnCloned(const engine::CloneMap& map) { label = map.Map(label); }

void OpenHyperlinks::OnPointerClick(const engine::PointerData& data)
{
    if (!label) {
        return;
    }
    const std::optional<std::string> link = label->LinkAtScreenPoint(data.position);
    if (!link) {
        return;
    }
    if (!engine::IsOpenableUrl(*link)) {
        engine::log::Warning("links: not opening \"" + *link + "\": only http and https links open in the browser");
        return;
    }
    // With no platform set, an accepted link is dropped silently.
    if (platform) {
        platform->OpenUrl(*link);
    }
}

}  // namespace tuko
