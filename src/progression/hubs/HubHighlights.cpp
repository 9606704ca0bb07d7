/*
 * Gives tiles their glow by instantiating one template under each, and fades all the copies by
 * animating a single opacity on the template's shared material. A template has to be set before
 * Add, which does nothing without one, and DestroyAll takes the copies away again.
 */
#include "progression/hubs/HubHighlights.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {

engine::Material* HubHighlights::SharedMaterial() const
{
    auto* renderer = _template ? _template->Get<engine::MeshRenderer>() : nullptr;
    return renderer ? renderer->SharedMaterial().get() : nullptr;
}

void HubHighlights::Add(engine::Node& tile)
{
    if (!_template) {
        return;
    }
    engine::Node& highlight = tile.GetScene().Instantiate(*_template, &tile);
    highlight.SetLocalPosition(glm::vec3(0.0f));
    highlight.SetActive(true);
    _instances.push_back(&highlight);
}

void HubHighlights::Fade(engine::Node& owner, float opacity, float duration)
{
    // Killed before the new value is written: a fade still running would go on overwriting an
    // opacity that was set instantly.
    _fade.Kill();
    engine::Material* material = SharedMaterial();
    if (!material) {
        return;
    }
    if (duration <= 0.0f) {
        material->SetFloat(engine::ShaderIds::Opacity, opacity);
        return;
    }
    _fade = engine::TweensOf(owner)
                .To([material] { return material->GetFloat(engine::ShaderIds::Opacity, 0.0f); },
                    [material](float value) { material->SetFloat(engine::ShaderIds::Opacity, value); }, opacity, duration)
                .SetLink(owner);
}

void HubHighlights::DestroyAll()
{
    for (engine::Node* highlight : _instances) {
        highlight->GetScene().Destroy(*highlight);
    }
    _instances.clear();
}

}  // namespace tuko
