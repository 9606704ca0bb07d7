/*
 * Holds the platform behaviour that does not depend on the device: the safe rectangle, what a key
 * press sets off, the link check and the parsing of insets. Devices supply the virtual calls
 * underneath, such as ScreenSize, SetFullscreen and LaunchUrl.
 */
#include "engine/platform/IPlatform.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

namespace tuko::engine {

PixelRect IPlatform::SafeArea() const
{
    const glm::ivec2 size = ScreenSize();
    PixelRect rect;
    rect.x = std::min(_insets.left, size.x);
    rect.y = std::min(_insets.bottom, size.y);
    rect.width = std::max(0, size.x - _insets.left - _insets.right);
    // With y up, the bottom inset moves the origin and both insets shorten the height: 960 pixels
    // with top 40 and bottom 20 give y 20 and height 900.
    rect.height = std::max(0, size.y - _insets.top - _insets.bottom);
    return rect;
}

void IPlatform::RaiseKey(Key key, bool shift)
{
    _shiftHeld = shift;
    // KeyDown handlers run before Back handlers, and ShiftHeld is meaningful only until this
    // method returns.
    KeyDown.Raise(key);
    if (key == Key::Back) {
        RaiseBack();
    } else if (key == Key::Fullscreen) {
        SetFullscreen(!IsFullscreen());
    }
    _shiftHeld = false;
}

bool IPlatform::OpenUrl(std::string_view url)
{
    if (!IsOpenableUrl(url)) {
        log::Warning("Refused to open link \"" + std::string(url) + "\": only http and https links open");
        return false;
    }
    return LaunchUrl(std::string(url));
}

bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out)
{
    int values[4] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc() || values[i] < 0 || values[i] > 100000) {
            return false;
        }
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') {
                return false;
            }
            ++p;
        }
    }
    if (p != end) {
        return false;
    }
    // Written only after the whole text has parsed, so a failure leaves the caller's value
    // untouched.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

}  // namespace tuko::engine
