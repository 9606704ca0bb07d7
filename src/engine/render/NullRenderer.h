#pragma once

#include "engine/render/IRenderer.h"

namespace tuko::engine {

// Collects and culls like the real renderer, touching no GPU: headless runs and tests.
class NullRenderer final : public IRenderer {
public:
    void Render(Scene& scene) override;
    bool ReadPixels(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }
    bool IsNull() const override { return true; }
};

}  // namespace tuko::engine
