#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/platform/PointerEvent.h"

namespace tuko::engine {

class FrameLoop;

// A rectangle in whole screen pixels, origin bottom-left, y up.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Insets from each screen edge, in pixels (notches, rounded corners, home bars).
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

enum class Key { Unknown, Back, Fullscreen, Space, Enter, Left, Right, Up, Down, H, Tab, P, ZoomIn, ZoomOut };

// What the game asks of the device: events, screen size and safe area, resolution, links,
// presenting frames. SdlPlatform is the real window; HeadlessPlatform is driven by tests.
class IPlatform {
public:
    virtual ~IPlatform() = default;

    // Routes focus loss to loop.SetPaused and window close to loop.Quit.
    virtual void Attach(FrameLoop& loop) = 0;
    // Delivers pending events through the events below.
    virtual void PumpEvents() = 0;
    // Shows the frame just rendered and waits so that frames run at the loop's target rate.
    virtual void Present() = 0;
    virtual double Now() const = 0;

    // Drawable size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // The window's size as the desktop counts it (smaller than the drawable on dense screens).
    virtual glm::ivec2 WindowSize() const { return ScreenSize(); }
    PixelRect SafeArea() const;
    SafeAreaInsets Insets() const { return _insets; }
    void SetSafeAreaInsets(const SafeAreaInsets& insets) { _insets = insets; }

    virtual void SetResolution(int width, int height, bool fullscreen, int refreshRate) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;

    // Opens http and https links in the browser; anything else is refused (false) and logged.
    bool OpenUrl(std::string_view url);

    // True for one frame after the back key (Escape on desktop) went down.
    bool BackPressed() const { return _backPressed; }
    // Whether Shift was held for the key being raised (Shift+Tab goes backwards).
    bool ShiftHeld() const { return _shiftHeld; }

    Event<const PointerEvent&> Pointer;
    Event<Key> KeyDown;
    Event<> Back;
    Event<glm::ivec2> Resized;
    // Mouse wheel notches at a screen point: positive away from the player (zoom in).
    Event<float, glm::vec2> Wheel;

protected:
    virtual bool LaunchUrl(const std::string& url) = 0;
    void RaiseBack()
    {
        _backPressed = true;
        Back.Raise();
    }
    void ClearFrameFlags() { _backPressed = false; }
    // Everything a key press does, in one order for every platform.
    void RaiseKey(Key key, bool shift);

private:
    SafeAreaInsets _insets;
    bool _backPressed = false;
    bool _shiftHeld = false;
};

// Parses "L,T,R,B" (non-negative whole pixels); false on anything else.
bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out);

}  // namespace tuko::engine
