#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/StateBehaviour.h"

namespace tuko {

// Fires a trigger on every (_interval + 1)-th entry of its state: an idle that plays a
// flourish now and then. With interval 0 it fires on every entry.
class SetTriggerOnEntry : public engine::StateBehaviour {
public:
    SetTriggerOnEntry(std::string parameterName, std::int32_t interval);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    std::int32_t EntryCount() const { return _entryCount; }

private:
    std::string _parameterName;
    std::int32_t _interval = 0;
    std::int32_t _parameterHash = 0;
    std::int32_t _entryCount = 0;
};

}  // namespace tuko
