#pragma once

#include "engine/tween/Tweens.h"

namespace tuko {

struct BobSettings;

// Starts the endless bob on node: an additive move up by bobAmount per loop, so it adds to
// whatever else moves the node. The caller holds the handle and kills it on hide.
engine::TweenHandle StartBob(engine::Node& node, const BobSettings& settings);

}  // namespace tuko
