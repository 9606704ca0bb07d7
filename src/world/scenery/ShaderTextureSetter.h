#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Texture;
}

// Authoring aid: makes its ramp texture the one every shader reads as "_Ramp".
class ShaderTextureSetter : public engine::Cloneable<ShaderTextureSetter> {
public:
    std::shared_ptr<engine::Texture> _rampTexture;

    // What editing the component does; play never calls it.
    void Apply();
};

}  // namespace tuko
