/*
 * Registers enabled volumes with the scene and blends a set of them into one profile, starting
 * from neutral and moving towards each by its weight, highest priority last.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

void PostProcessVolume::OnEnable() { GetScene().Service<RenderRegistry>().volumes.Add(this); }
void PostProcessVolume::OnDisable() { GetScene().Service<RenderRegistry>().volumes.Remove(this); }

PostProcessProfile PostProcessVolume::Blend(std::vector<const PostProcessVolume*> volumes)
{
    std::stable_sort(volumes.begin(), volumes.end(), [](const auto* a, const auto* b) { return a->priority < b->priority; });
    PostProcessProfile result;
    for (const PostProcessVolume* v : volumes) {
        if (v->profile && v->weight > 0.0f) {
            // Exposures 1 then 2, both at weight 0.5, give 0.5 and then 1.25.
            result = PostProcessProfile::Lerp(result, *v->profile, std::clamp(v->weight, 0.0f, 1.0f));
        }
    }
    return result;
}

}  // namespace tuko::engine
