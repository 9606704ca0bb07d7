#pragma once

#include <string_view>

namespace tuko {

class SpatialTransitionable;
class Transitionable;
namespace engine {
class Node;
}

// What a hub asks of the characters standing on it (Tuko, Ruvo). The characters themselves
// live with the world's agents; a hub without them simply leaves the slots empty.
class HubCharacter {
public:
    virtual ~HubCharacter() = default;

    // The character as a whole: its show, its hide and where it stands.
    virtual Transitionable& Presence() = 0;
    // Its show/hide move: the shown pose is re-captured from there after it is moved.
    virtual SpatialTransitionable& Pose() = 0;
    virtual void Play(std::string_view state) = 0;
    virtual void SetTrigger(std::string_view trigger) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
};

}  // namespace tuko
