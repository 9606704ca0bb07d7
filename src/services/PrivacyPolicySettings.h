#pragma once

#include <string>
#include <string_view>

namespace tuko {

// Where the privacy policy's link points. The default is the game's web page; only http and
// https targets are accepted, anything else keeps the default.
class PrivacyPolicySettings {
public:
    static constexpr std::string_view DefaultLinkTarget = "https://tuko.example/privacy";

    const std::string& LinkTarget() const { return _linkTarget; }
    // False (and the target unchanged) when the text is not an http or https address.
    bool SetLinkTarget(std::string_view target);

    // The policy text with the link target put in place of {0}.
    std::string Format(std::string_view content) const;

private:
    std::string _linkTarget{DefaultLinkTarget};
};

// True for "http://..." and "https://..." addresses without spaces, quotes or angle brackets:
// the only link texts the game ever hands to the browser.
bool IsWebAddress(std::string_view text);

}  // namespace tuko
