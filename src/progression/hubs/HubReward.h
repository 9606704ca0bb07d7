#pragma once

#include <memory>

#include "ui/SpatialTransitionable.h"

namespace tuko {

struct WorldRecord;
namespace engine {
class ClipPlayer;
class Material;
class MeshRenderer;
}  // namespace engine

// A world's item on its hub: in its own colours once collected, grey until then, and under
// clouds while the world is still locked.
class HubReward : public SpatialTransitionable {
public:
    using SpatialTransitionable::SpatialTransitionable;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    const WorldRecord* hub = nullptr;
    std::shared_ptr<engine::Material> grayscaleMaterial;
    engine::ClipPlayer* anim = nullptr;              // optional
    engine::MeshRenderer* mainRenderer = nullptr;
    engine::MeshRenderer* alsoRenderer = nullptr;    // optional: follows mainRenderer's look
    engine::Node* cloudsHolder = nullptr;            // optional
    bool canBeGrayscale = true;

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideFinished() override;

private:
    void PrepareLook();

    std::shared_ptr<engine::Material> _sharedMaterial;
};

}  // namespace tuko
