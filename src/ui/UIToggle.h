#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "ui/UIButton.h"

namespace tuko {

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A two-state button: each press flips the value, swaps the shown material and plays the
// toggle sound instead of the button sound.
class UIToggle : public UIButton {
public:
    engine::MeshRenderer* toggleRenderer = nullptr;
    std::shared_ptr<engine::Material> enabledMaterial;
    std::shared_ptr<engine::Material> disabledMaterial;

    bool Value() const { return _value; }
    void SetValue(bool value, bool notify);

    engine::Event<bool> ValueChanged;

protected:
    void OnStart() override;
    void OnPressed() override;

private:
    void ApplyMaterial();

    bool _value = false;
};

}  // namespace tuko
