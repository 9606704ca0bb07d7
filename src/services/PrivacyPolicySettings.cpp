/*
 * Controls the link shown in the policy text: SetLinkTarget stores only what IsWebAddress accepts,
 * and Format inserts the stored link.
 */
#include "services/PrivacyPolicySettings.h"

#include <algorithm>
#include <cctype>

namespace tuko {

bool IsWebAddress(std::string_view text)
{
    const auto startsWith = [&](std::string_view prefix) {
        if (text.size() <= prefix.size()) {
            return false;
        }
        return std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!startsWith("http://") && !startsWith("https://")) {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Unsigned, so bytes from 0x80 up are not mistaken for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\';
    });
}

bool PrivacyPolicySettings::SetLinkTarget(std::string_view target)
{
    if (!IsWebAddress(target)) {
        return false;
    }
    _linkTarget = target;
    return true;
}

std::string PrivacyPolicySettings::Format(std::string_view content) const
{
    std::string result;
    result.reserve(content.size() + _linkTarget.size());
    std::size_t from = 0;
    for (std::size_t at = content.find("{0}"); at != std::string_view::npos; at = content.find("{0}", from)) {
        result.append(content.substr(from, at - from));
        result.append(_linkTarget);
        // Continues behind the three characters of "{0}" in the content, so inserted text is not
        // searched again.
        from = at + 3;
    }
    result.append(content.substr(from));
    return result;
}

}  // namespace tuko
