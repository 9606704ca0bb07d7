#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "ui/FadeRendererTransitionable.h"

namespace tuko {

namespace engine {
class Label;
}

// A fading text label. Unlike other UI fades it is never culled: only its alpha hides it, so
// its layout stays valid while hidden.
class TransitionableLabel : public engine::Cloneable<TransitionableLabel, FadeRendererTransitionable> {
public:
    using Cloneable::Cloneable;

    // Changes the words only; visibility stays as it is.
    void SetText(std::string text);
    engine::Label* Label() const { return _label; }

    void Initialize() override;
    void SetActive(bool value) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Label* _label = nullptr;
};

}  // namespace tuko
