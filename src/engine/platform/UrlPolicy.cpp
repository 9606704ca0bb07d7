/*
 * Decides from the text alone whether a link may be opened: at most 2048 bytes, no spaces or ASCII
 * control characters, an http or https scheme in any letter case, and a non-empty host without
 * '@'.
 */
#include "engine/platform/UrlPolicy.h"

#include <cctype>
#include <string>

namespace tuko::engine {

bool IsOpenableUrl(std::string_view url)
{
    if (url.size() > 2048) {
        return false;
    }
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    std::string lower(url.substr(0, 8));
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::size_t hostStart = 0;
    if (lower.starts_with("https://")) {
        hostStart = 8;
    } else if (lower.starts_with("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    // A host must follow the scheme.
    const std::string_view rest = url.substr(hostStart);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find('@') == std::string_view::npos;
}

}  // namespace tuko::engine
