/*
 * Ties a fade to its node's text label, following the label through cloning and forwarding new
 * text to it.
 */
#include "ui/TransitionableLabel.h"

#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"

namespace tuko {

void TransitionableLabel::OnCloned(const engine::CloneMap& map)
{
    FadeRendererTransitionable::OnCloned(map);
    _label = map.Map(_label);
}

void TransitionableLabel::Initialize()
{
    _label = GetNode().Get<engine::Label>();
    FadeRendererTransitionable::Initialize();
}

// Empty so the base's on and off switching leaves the label alone.
void TransitionableLabel::SetActive(bool /*value*/) {}

void TransitionableLabel::SetText(std::string text)
{
    // Text may be set before initialization; without a label it is dropped.
    if (!_label) {
        _label = GetNode().Get<engine::Label>();
    }
    if (_label) {
        _label->SetText(std::move(text));
    }
}

}  // namespace tuko
