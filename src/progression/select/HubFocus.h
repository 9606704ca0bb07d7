#pragma once

#include <algorithm>

#include "engine/scene/Node.h"

namespace tuko {

// How far along the hub, from start (0) to end (1), a focus point lies, by world x.
inline float ScrollerPositionFor(const engine::Node& focus, const engine::Node& start, const engine::Node& end)
{
    const float from = start.Position().x;
    const float to = end.Position().x;
    if (from == to) {
        return 0.0f;
    }
    return std::clamp((focus.Position().x - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace tuko
