/*
 * Moves the node to the world-space midpoint of two hands plus an offset; while either hand is
 * unset, it stays put.
 */
#include "world/scenery/AveragePosition.h"

#include "engine/scene/Node.h"

namespace tuko {

void AveragePosition::OnCloned(const engine::CloneMap& map)
{
    // Lets a copied character's object follow the copy's own hands.
    _leftHand = map.Map(_leftHand);
    _rightHand = map.Map(_rightHand);
}

void AveragePosition::OnUpdate(float /*deltaTime*/)
{
    if (!_leftHand || !_rightHand) {
        return;
    }
    GetNode().SetPosition((_leftHand->Position() + _rightHand->Position()) * 0.5f + _positionOffset);
}

}  // namespace tuko
