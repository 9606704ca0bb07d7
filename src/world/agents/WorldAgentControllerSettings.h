#pragma once

#include <cstdint>

namespace tuko {

// How many creatures of each kind travel at once, and how far apart they set off.
struct WorldAgentControllerSettings {
    std::int32_t _maxSimultaneousFlyingAgents = 1;
    std::int32_t _maxSimultaneousWaterAgents = 1;
    float _flyingAgentInterval = 4.0f;  // seconds
    float _waterAgentInterval = 3.0f;

    std::int32_t MaxSimultaneousFlyingAgents() const { return _maxSimultaneousFlyingAgents; }
    std::int32_t MaxSimultaneousWaterAgents() const { return _maxSimultaneousWaterAgents; }
    float FlyingAgentInterval() const { return _flyingAgentInterval; }
    float WaterAgentInterval() const { return _waterAgentInterval; }
};

}  // namespace tuko
