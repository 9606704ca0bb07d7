#pragma once

#include <glm/glm.hpp>

#include "engine/render/ShaderProperty.h"

namespace tuko::engine {

// The full-screen blur behind popups. Screens switch it; the renderer blurs the world picture
// (everything drawn before the first interface canvas) while it is active.
struct BlurFeature {
    bool isActive = false;
    float radius = 1.0f;  // 1 is the standard softness; larger spreads further
    void SetActive(bool active) { isActive = active; }
};

// Per-scene render state: screen size, ambient light, the shadow switch, global shader inputs
// (the "_Ramp" texture), fog and the blur.
struct RenderSettings {
    glm::ivec2 screenSize{540, 960};

    // Soft hemispheric ambient: sky from above, ground bounce from below.
    glm::vec3 ambientSky{0.46f, 0.51f, 0.60f};
    glm::vec3 ambientGround{0.36f, 0.33f, 0.30f};

    bool shadowsEnabled = true;   // the battery saver turns this off
    float shadowDistance = 40.0f; // shadows are drawn this far from the camera
    int shadowMapSize = 1024;  // the island's soft shadows look the same as at 2048

    // Smooths the world's edges after drawing it (the interface is drawn after, untouched).
    bool antiAliasing = true;

    glm::vec3 fogColor{0.80f, 0.90f, 0.98f};
    float fogDensity = 0.0f;  // exponential, per world unit

    // The sky gradient behind everything for cameras that clear to the sky.
    glm::vec3 skyTop{0.42f, 0.68f, 0.95f};
    glm::vec3 skyHorizon{0.86f, 0.94f, 1.0f};

    PropertySet globals;
    BlurFeature blur;

    void SetGlobalTexture(int id, std::shared_ptr<Texture> texture) { globals.SetTexture(id, std::move(texture)); }
    void SetGlobalFloat(int id, float value) { globals.SetFloat(id, value); }
};

}  // namespace tuko::engine
