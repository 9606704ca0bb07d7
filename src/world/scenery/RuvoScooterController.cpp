/*
 * Stops or plays a particle system from an integer event, doing nothing without one.
 */
#include "world/scenery/RuvoScooterController.h"

#include "engine/render/ParticleSystem.h"

namespace tuko {

void RuvoScooterController::OnEnterExitWater(int value)
{
    if (!ps) {
        return;
    }
    if (value != 0) {
        ps->Stop();
    } else {
        ps->Play();
    }
}

}  // namespace tuko
