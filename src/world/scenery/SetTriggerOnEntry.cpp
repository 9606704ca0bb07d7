/*
 * Counts entries of an animator state and sets a trigger when the count has reached the interval.
 */
#include "world/scenery/SetTriggerOnEntry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace tuko {

SetTriggerOnEntry::SetTriggerOnEntry(std::string parameterName, std::int32_t interval)
    : _parameterName(std::move(parameterName)), _interval(interval), _parameterHash(engine::AnimatorHash(_parameterName))
{
}

void SetTriggerOnEntry::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/)
{
    if (_entryCount >= _interval) {
        _entryCount = 0;
        animator.SetTrigger(_parameterHash);
    }
    // The firing entry counts too: interval 2 fires on entries 3, 5 and 7.
    ++_entryCount;
}

}  // namespace tuko
