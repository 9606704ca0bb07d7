#pragma once

#include "engine/scene/Component.h"

namespace tuko {

struct ScaleRelativeToTargetSettings;

namespace engine {
class Node;
}

// Grows an object as its target (usually the camera) comes near, so far-off landmarks stay
// readable while close ones do not fill the view.
class ScaleRelativeToTarget : public engine::Cloneable<ScaleRelativeToTarget> {
public:
    const ScaleRelativeToTargetSettings* _settings = nullptr;
    engine::Node* _target = nullptr;

    // The uniform scale at distance d from the target.
    static float ScaleAt(const ScaleRelativeToTargetSettings& settings, float distance);

protected:
    void OnEnable() override { RequestUpdate(true); }
    void OnDisable() override { RequestUpdate(false); }
    void OnUpdate(float deltaTime) override;
};

}  // namespace tuko
