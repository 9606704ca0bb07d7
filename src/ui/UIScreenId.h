#pragma once

#include <cstdint>

namespace tuko {

enum class UIScreenId : std::int32_t {
    None = 0,
    Title = 1,
    Settings = 2,
    LevelSelect = 3,
    Game = 4,
    Pause = 5,
    Victory = 6,
    WorldSelect = 7,
    Busy = 8,
    Tutorial = 9,
    Quit = 10,
    Dialog = 11,
    Controls = 12,
    Story = 13,
};

// Travels with a transition request; the manager itself does not act on it.
enum class UIScreenLayer : std::int32_t {
    Default = 0,
    Overlay = 1,
    Persistent = 2,
};

const char* ToString(UIScreenId id);

// One show, hide or transition request. None on a side means no screen there.
class UIScreenEventData {
public:
    constexpr UIScreenEventData() = default;
    constexpr UIScreenEventData(UIScreenId hiding, UIScreenId showing, UIScreenLayer layer)
        : _hidingScreenId(hiding), _showingScreenId(showing), _showingScreenLayer(layer)
    {
    }

    constexpr UIScreenId HidingScreenId() const { return _hidingScreenId; }
    constexpr UIScreenId ShowingScreenId() const { return _showingScreenId; }
    constexpr UIScreenLayer ShowingScreenLayer() const { return _showingScreenLayer; }

    constexpr bool operator==(const UIScreenEventData&) const = default;

private:
    UIScreenId _hidingScreenId = UIScreenId::None;
    UIScreenId _showingScreenId = UIScreenId::None;
    UIScreenLayer _showingScreenLayer = UIScreenLayer::Default;
};

}  // namespace tuko
