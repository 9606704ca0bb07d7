#pragma once

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class ClipPlayer;
}

// Puts looping scenery animations out of step with each other, so a row of palms or flags
// does not sway as one.
class OffsetAnimationTime : public engine::Cloneable<OffsetAnimationTime> {
public:
    engine::ClipPlayer* _animation = nullptr;  // the first one below the object unless set
    bool _random = false;
    float _offset = 0.0f;  // fraction of each clip, when not random

    // Moves every clip to its offset; hubs call it again whenever they show.
    void Restart();

protected:
    void OnCreate() override;
    void OnEnable() override { Restart(); }
};

}  // namespace tuko
