/*
 * Blends two materials into this one, driven by the properties of a. Textures are left alone and t
 * is not clamped: 2 and 6 at t = 0.25 give 3, at t = 1.5 give 8.
 */
#include "engine/render/Material.h"

namespace tuko::engine {

void Material::Lerp(const Material& a, const Material& b, float t)
{
    color = glm::mix(a.color, b.color, t);
    for (const auto& [id, va] : a.properties.Entries()) {
        if (!b.properties.Has(id)) {
            continue;
        }
        if (const float* fa = std::get_if<float>(&va)) {
            properties.SetFloat(id, *fa + (b.properties.GetFloat(id) - *fa) * t);
        } else if (const glm::vec4* vec = std::get_if<glm::vec4>(&va)) {
            properties.SetVector(id, glm::mix(*vec, b.properties.GetVector(id), t));
        }
    }
}

}  // namespace tuko::engine
