/*
 * Picks a reward's material and clouds from stored progress at the start of each show, animated or
 * instant, so it appears already in the right look. Its clip plays from then until the hide has
 * finished.
 */
#include "progression/hubs/HubReward.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "progression/LevelManager.h"

namespace tuko {

void HubReward::OnCreate()
{
    if (mainRenderer) {
        // Kept before PrepareLook can put the grey material on the renderer; without it there
        // would be no way back to the item's own colours.
        _sharedMaterial = mainRenderer->SharedMaterial();
    }
    SpatialTransitionable::OnCreate();
}

void HubReward::PrepareLook()
{
    if (anim) {
        anim->Play();
    }
    const LevelManager* progress = LevelManager::Instance();
    if (canBeGrayscale && mainRenderer) {
        const bool collected = progress && hub && progress->HasCollectedWorldItem(*hub);
        const auto& look = collected ? _sharedMaterial : grayscaleMaterial;
        mainRenderer->SetSharedMaterial(look);
        if (alsoRenderer) {
            alsoRenderer->SetSharedMaterial(look);
        }
    }
    if (cloudsHolder) {
        cloudsHolder->SetActive(!(progress && hub && progress->HasUnlockedWorld(*hub)));
    }
}

void HubReward::OnShowStarted()
{
    PrepareLook();
    SpatialTransitionable::OnShowStarted();
}

void HubReward::OnShowInstant()
{
    PrepareLook();
    SpatialTransitionable::OnShowInstant();
}

void HubReward::OnHideFinished()
{
    SpatialTransitionable::OnHideFinished();
    if (anim) {
        anim->Stop();
    }
}

}  // namespace tuko
