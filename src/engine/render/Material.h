#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperty.h"

namespace tuko::engine {

enum class ShaderKind : std::uint8_t {
    Lit,    // soft diffuse with shadows and ambient; vertex colours times the material colour
    Unlit,  // colour only (highlights, glows, lines)
    Water,  // waves from _Direction_, _Steepness, _Length, _Scale; ripples scrolled by _Offset
};

enum class BlendMode : std::uint8_t { Opaque, Transparent, Additive };

// Shared look of renderers. Renderers hold a shared material; one that needs its own copy asks
// its renderer for an instance, or sets per-renderer overrides in a property block.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit, glm::vec4 color = glm::vec4(1.0f))
        : name(std::move(name)), shader(shader), color(color)
    {
    }

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    glm::vec4 color{1.0f};
    bool doubleSided = false;
    bool receiveShadows = true;
    // Drawn later when positive, earlier when negative: among opaque things before anything
    // else, among transparent ones at the same distance.
    int sortOffset = 0;
    PropertySet properties;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }

    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetVector(int id, const glm::vec4& value) { properties.SetVector(id, value); }
    void SetColor(int id, const glm::vec4& value) { properties.SetColor(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { properties.SetTexture(id, std::move(texture)); }
    float GetFloat(int id, float fallback = 0.0f) const { return properties.GetFloat(id, fallback); }
    glm::vec4 GetVector(int id, const glm::vec4& fallback = glm::vec4(0.0f)) const { return properties.GetVector(id, fallback); }
    bool HasProperty(int id) const { return properties.Has(id); }

    // This material becomes the blend of a (t = 0) and b (t = 1): the colour and every float
    // and vector property that both have. Other properties keep their values.
    void Lerp(const Material& a, const Material& b, float t);
};

}  // namespace tuko::engine
