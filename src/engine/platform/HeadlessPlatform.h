#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/IPlatform.h"

namespace tuko::engine {

// The platform without a window: tests queue events and they arrive on the next PumpEvents,
// exactly as a window's would. Time is whatever the test says it is.
class HeadlessPlatform final : public IPlatform {
public:
    explicit HeadlessPlatform(glm::ivec2 screenSize = {540, 960}) : _screenSize(screenSize) {}

    void Attach(FrameLoop& loop) override { _loop = &loop; }
    void PumpEvents() override;
    void Present() override { ++_presentedFrames; }
    double Now() const override { return _now; }

    glm::ivec2 ScreenSize() const override { return _screenSize; }
    void SetResolution(int width, int height, bool fullscreen, int refreshRate) override;
    // Tells Resized, as a window does.
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return _fullscreen; }

    // --- injection ---
    void SetScreenSize(glm::ivec2 size);
    void SetNow(double seconds) { _now = seconds; }
    void InjectPointer(PointerAction action, glm::vec2 position, int pointerId = 0);
    void InjectKey(Key key, bool shift = false);
    void InjectWheel(float notches, glm::vec2 position);
    void InjectFocus(bool focused);
    void InjectClose();

    // --- what the game did ---
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    int PresentedFrames() const { return _presentedFrames; }
    int RefreshRate() const { return _refreshRate; }

protected:
    bool LaunchUrl(const std::string& url) override
    {
        _openedUrls.push_back(url);
        return true;
    }

private:
    struct Focus { bool focused; };
    struct Close {};
    struct KeyPress { Key key; bool shift; };
    struct WheelTurn { float notches; glm::vec2 position; };
    using Pending = std::variant<PointerEvent, KeyPress, WheelTurn, Focus, Close>;

    FrameLoop* _loop = nullptr;
    glm::ivec2 _screenSize;
    std::deque<Pending> _pending;
    std::vector<glm::vec2> _lastPosition = std::vector<glm::vec2>(11, glm::vec2(0.0f));
    std::vector<std::string> _openedUrls;
    double _now = 0.0;
    int _presentedFrames = 0;
    int _refreshRate = 60;
    bool _fullscreen = false;
};

}  // namespace tuko::engine
