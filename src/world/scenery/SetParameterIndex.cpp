#include "world/scenery/SetParameterIndex.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "world/scenery/SceneryRandom.h"

namespace tuko {

SetParameterIndex::SetParameterIndex(std::string parameterName, std::int32_t range)
    : _parameterName(std::move(parameterName)), _range(std::max(range, 2)), _parameterHash(engine::AnimatorHash(_parameterName))
{
}

void SetParameterIndex::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/)
{
    const std::int32_t step = SceneryRandom().Next(1, _range);
    // A value left outside the range by someone else still lands inside it.
    const std::int32_t current = ((animator.GetInteger(_parameterHash) % _range) + _range) % _range;
    animator.SetInteger(_parameterHash, (current + step) % _range);
}

}  // namespace tuko
