#pragma once

#include <functional>
#include <utility>

namespace tuko::engine::tween_callbacks {

// Calls a stored callback without letting the call overwrite or free it mid-flight; puts it
// back afterwards unless it was replaced or its owner died.
template <class StillThere>
void InvokeKept(std::function<void()>& slot, StillThere stillThere)
{
    if (!slot) {
        return;
    }
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
    if (stillThere() && !slot) {
        slot = std::move(call);
    }
}

// For callbacks that run once: the slot is empty afterwards.
inline void InvokeOnce(std::function<void()>& slot)
{
    if (slot) {
        std::function<void()> call = std::move(slot);
        slot = nullptr;
        call();
    }
}

}  // namespace tuko::engine::tween_callbacks
