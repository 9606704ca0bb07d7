#pragma once

#include <memory>
#include <vector>

#include "engine/render/PostProcessProfile.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

// A global colour-grading volume. Enabled volumes blend over the neutral look in ascending
// priority, each by its weight, so a transition volume of higher priority fades the previous
// look out over the current one.
class PostProcessVolume : public Cloneable<PostProcessVolume> {
public:
    std::shared_ptr<const PostProcessProfile> profile;
    float weight = 1.0f;
    int priority = 0;

    // The look of a set of volumes (used by the renderers, and testable without one).
    static PostProcessProfile Blend(std::vector<const PostProcessVolume*> volumes);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tuko::engine
