/*
 * Connects the shared fade logic to a mesh renderer's colour: the initial look comes from the
 * shared material, while fading reads and writes the renderer's own instance.
 */
#include "ui/MaterialTransitionable.h"

#include "engine/render/MeshRenderer.h"

namespace tuko {

void MaterialTransitionable::OnCloned(const engine::CloneMap& map)
{
    Cloneable::OnCloned(map);
    // Without the remap a clone would go on fading the original's renderer.
    _renderer = map.Map(_renderer);
}

bool MaterialTransitionable::TargetOnNode() const
{
    const auto* renderer = GetNode().Get<engine::MeshRenderer>();
    return renderer && renderer->SharedMaterial();
}

void MaterialTransitionable::FindTarget() { _renderer = GetNode().Get<engine::MeshRenderer>(); }

// Without a material there is no colour to fade.
bool MaterialTransitionable::HasTarget() const { return _renderer && _renderer->SharedMaterial(); }

// Has no guard of its own, so HasTarget must hold before the call.
glm::vec4 MaterialTransitionable::CaptureLook() const { return _renderer->SharedMaterial()->color; }

glm::vec4 MaterialTransitionable::Current() const { return HasTarget() ? _renderer->GetMaterial().color : glm::vec4(0.0f); }

void MaterialTransitionable::Apply(const glm::vec4& color)
{
    if (HasTarget()) {
        _renderer->GetMaterial().color = color;
    }
}

}  // namespace tuko
