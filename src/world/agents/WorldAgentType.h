/*
 * Tells flying creatures from waterbound ones, with fixed integer values.
 */
#pragma once

#include <cstdint>

namespace tuko {

enum class WorldAgentType : std::int32_t {
    Flying = 0,
    Waterbound = 1,
};

}  // namespace tuko
