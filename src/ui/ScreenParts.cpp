/*
 * Both lookups ignore the node they are given and return null.
 */
#include "ui/ScreenParts.h"

#include "engine/scene/Node.h"

namespace tuko {

engine::Component* FindScreenCanvas(const engine::Node& /*node*/) { return nullptr; }

engine::Component* FindScreenHitTester(const engine::Node& /*node*/) { return nullptr; }

}  // namespace tuko
