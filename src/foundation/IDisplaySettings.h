#pragma once

namespace tuko {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The few display switches the battery saver flips; the platform layer implements it.
class IDisplaySettings {
public:
    virtual ~IDisplaySettings() = default;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetShadows(bool enabled) = 0;
    virtual ScreenSize GetScreenSize() const = 0;
    virtual void SetResolution(int width, int height, bool fullscreen, int refreshRate) = 0;
};

}  // namespace tuko
