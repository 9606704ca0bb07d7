#pragma once

#include <string_view>

namespace tuko {

class SpatialTransitionable;

// What a hub asks of the characters standing on it (Tuko, Ruvo). The characters themselves
// live with the world's agents; a hub without them simply leaves the slots empty.
class HubCharacter {
public:
    virtual ~HubCharacter() = default;

    // The character's show/hide: its pose is re-captured from there after it is moved.
    virtual SpatialTransitionable& Transition() = 0;
    virtual void Play(std::string_view state) = 0;
    virtual void SetTrigger(std::string_view trigger) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
};

}  // namespace tuko
