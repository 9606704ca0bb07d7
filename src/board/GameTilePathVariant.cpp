/*
 * Gives node and curve the same turn, because the curve ignores node rotation.
 */
#include "board/GameTilePathVariant.h"

#include "engine/scene/Node.h"

namespace tuko {

void GameTilePathVariant::SetRotation(float angle)
{
    const glm::quat q = YawRotation(angle);
    if (path) {
        path->SetRotation(q);
    }
    GetNode().SetLocalRotation(q);
}

}  // namespace tuko
