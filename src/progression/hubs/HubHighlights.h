#pragma once

#include <vector>

#include "engine/tween/Tweens.h"

namespace tuko {

namespace engine {
class Material;
class Node;
}  // namespace engine

// The glow on a hub's unlocked tiles: one copy of the template per tile, all sharing the
// template's material, so one fade of its "Opacity1" brings every glow in or out together.
class HubHighlights {
public:
    static constexpr float FadeDuration = 0.5f;

    void SetTemplate(engine::Node* highlightTemplate) { _template = highlightTemplate; }
    void Add(engine::Node& tile);
    // Instantly for a duration of 0.
    void Fade(engine::Node& owner, float opacity, float duration);
    void DestroyAll();
    void KillFade() { _fade.Kill(); }

    const std::vector<engine::Node*>& Instances() const { return _instances; }
    engine::Material* SharedMaterial() const;

private:
    engine::Node* _template = nullptr;
    std::vector<engine::Node*> _instances;
    engine::TweenHandle _fade;
};

}  // namespace tuko
