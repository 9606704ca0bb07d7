#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/IPlatform.h"

struct SDL_Window;

namespace tuko::engine {

struct WindowOptions {
    std::string title = "TUKO";
    // Logical size; the default is a phone held upright, shrunk to fit smaller desktops.
    glm::ivec2 size{540, 960};
    bool fitToDesktop = true;
    bool vsync = true;
    bool hidden = false;
    bool resizable = true;
};

// The desktop window: SDL2 with an OpenGL 3.3 core context. Mouse and touch become pointer
// events, the wheel turns Wheel, Escape is the back key, F11 toggles full screen, focus loss pauses the loop and
// closing the window quits it.
class SdlPlatform final : public IPlatform {
public:
    // Null with the reason in `error` when no window or context could be made.
    static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options, std::string& error);
    ~SdlPlatform() override;

    void Attach(FrameLoop& loop) override { _loop = &loop; }
    void PumpEvents() override;
    void Present() override;
    double Now() const override;

    glm::ivec2 ScreenSize() const override;
    glm::ivec2 WindowSize() const override;
    void SetResolution(int width, int height, bool fullscreen, int refreshRate) override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;

    // Pacing off makes Present return at once (screenshots and benchmarks run flat out).
    void SetPacing(bool paced) { _paced = paced; }
    void SetVsync(bool vsync);
    SDL_Window* Window() const { return _window; }
    // Queues a touch of one finger at a screen point (pixels, y up), read back by the next
    // PumpEvents like any touch of the screen.
    void InjectTouch(PointerAction action, glm::vec2 screenPoint);

protected:
    bool LaunchUrl(const std::string& url) override;

private:
    SdlPlatform() = default;
    glm::vec2 ToScreen(float windowX, float windowY) const;
    void HandlePointer(PointerAction action, int pointerId, glm::vec2 position);
    int FingerSlot(std::int64_t finger, bool claim);

    FrameLoop* _loop = nullptr;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::vec2 _lastPointer[11] = {};
    std::int64_t _fingerIds[10] = {};
    bool _fingerUsed[10] = {};
    double _nextFrameAt = 0.0;
    bool _paced = true;
    bool _mouseDown = false;
};

}  // namespace tuko::engine
