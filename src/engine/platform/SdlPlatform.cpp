/*
 * Runs the game in an SDL window with an OpenGL context. PumpEvents drains SDL's queue, converts
 * mouse and touch positions to drawable pixels with y up, and passes them through HandlePointer,
 * which works out each pointer's delta. The mouse is pointer 0, while a finger borrows a slot from
 * 1 to 10 between its press and its release. Present swaps buffers and, on the desktop, sleeps
 * until the next frame is due. Pausing, quitting and pacing need an attached loop and are skipped
 * without one.
 */
#include "engine/platform/SdlPlatform.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPage.h"
#endif

namespace tuko::engine {

namespace {

#ifdef __EMSCRIPTEN__
// The page's animation frames pace the loop; waiting in Present would stall the page.
constexpr bool kPagePacesFrames = true;
#else
constexpr bool kPagePacesFrames = false;
#endif

// Folds several keycodes into one Key. A key not listed becomes Unknown, which still reaches
// KeyDown handlers through RaiseKey.
Key TranslateKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_F11: return Key::Fullscreen;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_h: return Key::H;
    case SDLK_p: return Key::P;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::ZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::ZoomOut;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
    }
}

}  // namespace

// Touch finger ids are arbitrary 64-bit values; pointers use small slots 1..10.
int SdlPlatform::FingerSlot(std::int64_t finger, bool claim)
{
    // Fingers already down are looked up first, so moves and the release keep the slot their press
    // claimed.
    for (int i = 0; i < 10; ++i) {
        if (_fingerUsed[i] && _fingerIds[i] == finger) {
            return i + 1;
        }
    }
    // A move or release from a finger that holds no slot ends here, and PumpEvents drops it.
    if (!claim) {
        return -1;
    }
    // The lowest free slot wins; an eleventh finger held at the same time gets -1.
    for (int i = 0; i < 10; ++i) {
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingerIds[i] = finger;
            return i + 1;
        }
    }
    return -1;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options, std::string& error)
{
    // SDL can synthesise mouse events from touches and touches from the mouse. Both are turned off
    // so that one action does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("could not start the video system: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL reads these attributes while creating the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    glm::ivec2 size = glm::max(options.size, glm::ivec2(64));
    SDL_Rect usable;
    if (options.fitToDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Leave room for the title bar; keep the aspect.
        const float fit = std::min({1.0f, usable.w * 0.95f / static_cast<float>(size.x), usable.h * 0.9f / static_cast<float>(size.y)});
        // The factor is capped at 1, so the window only ever shrinks. For 540 by 960 on a usable
        // area of 1280 by 800, the candidates are 1, about 2.25 and 0.75, giving 405 by 720.
        size = glm::ivec2(glm::vec2(size) * fit);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u;
    flags |= static_cast<Uint32>(options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);

    // From here on an early return destroys the platform, whose destructor releases whatever was
    // made so far and shuts the subsystems down again.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!platform->_window) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    platform->_context = SDL_GL_CreateContext(platform->_window);
    if (!platform->_context) {
#ifdef __EMSCRIPTEN__
        error = std::string("this browser could not give the page WebGL 2: ") + SDL_GetError();
#else
        error = std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError();
#endif
        return nullptr;
    }
    // The swap interval belongs to the current context, so this must come before SetVsync.
    SDL_GL_MakeCurrent(platform->_window, platform->_context);
    platform->SetVsync(options.vsync);
#ifdef __EMSCRIPTEN__
    platform->SetSafeAreaInsets(BrowserSafeArea());
#endif
    return platform;
}

SdlPlatform::~SdlPlatform()
{
    // The context goes before the window it was created for. Either may be null when Create gave
    // up halfway.
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::SetVsync(bool vsync)
{
#ifdef __EMSCRIPTEN__
    (void)vsync;  // a page always draws on the display's animation frames
#else
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
#endif
}

double SdlPlatform::Now() const
{
    // Seconds from an arbitrary starting point, so only differences between two calls mean
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

glm::ivec2 SdlPlatform::ScreenSize() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // At least 1 by 1, which lets InjectTouch divide by the size without a check.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlPlatform::WindowSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Converts window coordinates (y down) to drawable pixels (y up). With a 540 by 960 window on a
// 1080 by 1920 drawable both scales are 2, so (100, 200) becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 SdlPlatform::ToScreen(float windowX, float windowY) const
{
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    const glm::vec2 drawable(ScreenSize());
    const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
    return {windowX * sx, drawable.y - windowY * sy};
}

void SdlPlatform::InjectTouch(PointerAction action, glm::vec2 screenPoint)
{
    const glm::vec2 drawable(ScreenSize());
    SDL_Event e{};
    e.type = action == PointerAction::Press     ? SDL_FINGERDOWN
             : action == PointerAction::Release ? SDL_FINGERUP
                                                : SDL_FINGERMOTION;
    // An id no real finger has, so a real touch never shares its slot.
    e.tfinger.touchId = -2;
    e.tfinger.fingerId = -2;
    // SDL reports touches as fractions of the window with y down, so this undoes what PumpEvents
    // and ToScreen will do to the event.
    e.tfinger.x = screenPoint.x / drawable.x;
    e.tfinger.y = 1.0f - screenPoint.y / drawable.y;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = SDL_GetWindowID(_window);
    SDL_PushEvent(&e);
}

void SdlPlatform::HandlePointer(PointerAction action, int pointerId, glm::vec2 position)
{
    // The id indexes _lastPointer, which has 11 entries.
    if (pointerId < 0 || pointerId > 10) {
        return;
    }
    PointerEvent event;
    event.action = action;
    event.pointerId = pointerId;
    event.position = position;
    // A press has no movement, since the stored position may be left from an earlier touch that
    // used the same slot.
    event.delta = action == PointerAction::Press ? glm::vec2(0.0f) : position - _lastPointer[pointerId];
    _lastPointer[pointerId] = position;
    Pointer.Raise(event);
}

void SdlPlatform::PumpEvents()
{
    // Cleared before polling, so a back press seen in this pump stays visible through BackPressed
    // until the next one.
    ClearFrameFlags();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (_loop) {
                _loop->Quit();
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _loop) {
                _loop->SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && _loop) {
                _loop->SetPaused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
#ifdef __EMSCRIPTEN__
                SetSafeAreaInsets(BrowserSafeArea());  // turning the phone moves the notch
#endif
                Resized.Raise(ScreenSize());
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (_loop) {
                _loop->SetPaused(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (_loop) {
                _loop->SetPaused(false);
            }
            break;
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped: holding F11 toggles full screen once, not over and over.
            if (e.key.repeat) {
                break;
            }
            RaiseKey(TranslateKey(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped direction means the system has reversed the sign; reversing it again keeps
            // positive as away from the player.
            const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            Wheel.Raise(notches, ToScreen(static_cast<float>(x), static_cast<float>(y)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                // Capturing the mouse keeps motion and the release coming while a drag is outside
                // the window.
                SDL_CaptureMouse(SDL_TRUE);
                HandlePointer(PointerAction::Press, 0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press that was accepted here, so handlers never get an
            // unmatched one from the mouse.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                HandlePointer(PointerAction::Release, 0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                HandlePointer(PointerAction::Move, 0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) {
                break;
            }
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(_window, &ww, &wh);
            // Fractions of the window are first scaled to window coordinates, the input ToScreen
            // expects.
            const glm::vec2 position = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Press
                                       : e.type == SDL_FINGERUP   ? PointerAction::Release
                                                                  : PointerAction::Move;
            HandlePointer(action, slot, position);
            if (e.type == SDL_FINGERUP) {
                // Freed after the release has been raised, because the event still needs the
                // slot's id and last position.
                _fingerUsed[slot - 1] = false;
            }
            break;
        }
        default: break;
        }
    }
}

void SdlPlatform::Present()
{
    SDL_GL_SwapWindow(_window);
    if (!_paced || !_loop || kPagePacesFrames) {
        return;
    }
    // A target rate of zero or less is treated as one frame per second, which avoids dividing by
    // zero.
    const double frame = 1.0 / std::max(_loop->TargetFrameRate(), 1);
    double now = Now();
    if (_nextFrameAt <= 0.0 || now - _nextFrameAt > frame) {
        // First frame, or we fell behind: restart the cadence instead of rushing to catch up.
        _nextFrameAt = now + frame;
        return;
    }
    while (now < _nextFrameAt) {
        const double left = _nextFrameAt - now;
        if (left > 0.002) {
            // SDL_Delay can overrun, so it stops about a millisecond early and the loop polls the
            // clock for the rest: with 12.5 ms left it sleeps 11 ms. Below 2 ms it only polls.
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
        now = Now();
    }
    // Steps from the deadline rather than from the current time, so small overruns do not add up
    // and slow the rate.
    _nextFrameAt += frame;
}

void SdlPlatform::SetResolution(int width, int height, bool /*fullscreen*/, int /*refreshRate*/)
{
    // On the desktop the player owns full screen (F11); the resolution only shrinks a window
    // that is larger than asked for. Refresh pacing follows the loop's target frame rate.
    if (IsFullscreen() || width <= 0 || height <= 0) {
        return;
    }
    const glm::ivec2 drawable = ScreenSize();
    // Both sides must already fit; if either is too large, the window takes the requested size.
    if (drawable.x <= width && drawable.y <= height) {
        return;
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    const float scale = static_cast<float>(drawable.y) / static_cast<float>(std::max(wh, 1));
    // SDL sizes windows in window units, not pixels. At 2 pixels per unit, a request for 1080 by
    // 1920 sets a 540 by 960 window.
    SDL_SetWindowSize(_window, static_cast<int>(std::lround(width / scale)), static_cast<int>(std::lround(height / scale)));
}

void SdlPlatform::SetFullscreen(bool fullscreen)
{
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Raised directly, without waiting for SDL's own size event, so handlers may hear of the same
    // change again in a later pump.
    Resized.Raise(ScreenSize());
}

bool SdlPlatform::IsFullscreen() const
{
    // SDL's desktop full-screen flag includes the plain full-screen bit, so either mode counts.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlPlatform::LaunchUrl(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Warning(std::string("Could not open link: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace tuko::engine
