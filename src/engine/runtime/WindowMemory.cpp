#include "engine/runtime/WindowMemory.h"

#include "engine/platform/IPlatform.h"
#include "engine/prefs/PreferenceStore.h"

namespace tuko::engine {
namespace {

// Anything outside this was not a window (a hand-edited or damaged file).
constexpr int kSmallest = 160;
constexpr int kLargest = 16384;

}  // namespace

std::optional<glm::ivec2> WindowMemory::StoredSize(const PreferenceStore& store)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!store.TryGetInt(WidthKey, width) || !store.TryGetInt(HeightKey, height)) {
        return std::nullopt;
    }
    if (width < kSmallest || height < kSmallest || width > kLargest || height > kLargest) {
        return std::nullopt;
    }
    return glm::ivec2(width, height);
}

bool WindowMemory::StoredFullscreen(const PreferenceStore& store) { return store.GetInt(FullscreenKey, 0) != 0; }

WindowMemory::WindowMemory(IPlatform& platform, PreferenceStore& store)
    : _platform(platform), _store(store), _wasFullscreen(platform.IsFullscreen())
{
    _resized = platform.Resized.Subscribe([this](glm::ivec2) { Record(); });
}

void WindowMemory::Record()
{
    const bool fullscreen = _platform.IsFullscreen();
    _store.SetInt(FullscreenKey, fullscreen ? 1 : 0);
    // Full screen is the desktop's size; the window keeps the size it had before. Just out of
    // full screen the window still reports the desktop's size until it is given its own back,
    // which comes as a resize of its own.
    if (!fullscreen && !_wasFullscreen) {
        const glm::ivec2 size = _platform.WindowSize();
        _store.SetInt(WidthKey, size.x);
        _store.SetInt(HeightKey, size.y);
    }
    _wasFullscreen = fullscreen;
}

}  // namespace tuko::engine
