#pragma once

#include <string_view>

namespace tuko::engine {

// Links in interface texts come from our own content, but the browser is still only handed
// plain web addresses: no file:, javascript:, custom schemes or control characters.
bool IsOpenableUrl(std::string_view url);

}  // namespace tuko::engine
