#pragma once

namespace tuko {

namespace engine {
class Component;
class Node;
}  // namespace engine

// The canvas and the pointer-hit tester a screen switches, found on the screen's own node.
engine::Component* FindScreenCanvas(const engine::Node& node);
engine::Component* FindScreenHitTester(const engine::Node& node);

}  // namespace tuko
