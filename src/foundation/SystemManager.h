#pragma once

#include <functional>

#include "foundation/IDisplaySettings.h"
#include "foundation/SceneSingleton.h"

namespace tuko {

// Device-level switches: applies the battery-saver preference at start and whenever the
// settings screen toggles it.
class SystemManager : public SceneSingleton<SystemManager> {
public:
    explicit SystemManager(IDisplaySettings* display = nullptr) : _display(display) {}

    // Shader warm-up, supplied by the renderer when there is one.
    std::function<void()> prepareShaders;

    void SetBatterySaver(bool value, bool log);

protected:
    void OnCreate() override;

private:
    IDisplaySettings* _display;
};

}  // namespace tuko
