#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Subscription.h"

namespace tuko::engine {

class IPlatform;
class PreferenceStore;

// The window as the player left it: its size and whether it filled the screen, kept in the
// preference file with the settings, so the next run opens the same way.
class WindowMemory {
public:
    static constexpr const char* WidthKey = "WindowWidth";
    static constexpr const char* HeightKey = "WindowHeight";
    static constexpr const char* FullscreenKey = "WindowFullscreen";

    // What an earlier run left; none when nothing was stored or the values fit no window.
    static std::optional<glm::ivec2> StoredSize(const PreferenceStore& store);
    static bool StoredFullscreen(const PreferenceStore& store);

    // Writes every change of the window into the store from now on (the store is saved with
    // the settings).
    WindowMemory(IPlatform& platform, PreferenceStore& store);

private:
    void Record();

    IPlatform& _platform;
    PreferenceStore& _store;
    bool _wasFullscreen = false;
    Subscription _resized;
};

}  // namespace tuko::engine
