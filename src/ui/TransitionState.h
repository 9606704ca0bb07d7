#pragma once

#include <cstdint>

namespace tuko {

// Ordered so that showing-or-shown is State < HideStart and hiding-or-hidden is State >= HideStart.
enum class TransitionState : std::int32_t {
    ShowStart = 0,
    ShowFinish = 1,
    HideStart = 2,
    HideFinish = 3,
};

inline bool IsShowingOrShown(TransitionState state) { return state < TransitionState::HideStart; }
inline bool IsInTransition(TransitionState state)
{
    return state == TransitionState::ShowStart || state == TransitionState::HideStart;
}

const char* ToString(TransitionState state);

}  // namespace tuko
