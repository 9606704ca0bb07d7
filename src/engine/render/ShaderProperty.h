#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace tuko::engine {

class Texture;

// Named shader inputs are looked up by id; the id is a hash of the name, so it is the same
// everywhere without a shared table.
constexpr int PropertyToId(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash & 0x7fffffffu);
}

// The inputs our shaders read.
namespace ShaderIds {
inline constexpr int Opacity = PropertyToId("Opacity1");
inline constexpr int Offset = PropertyToId("_Offset");
inline constexpr int Direction = PropertyToId("_Direction");
inline constexpr int DirectionVector = PropertyToId("_Direction_");
inline constexpr int Steepness = PropertyToId("_Steepness");
inline constexpr int Length = PropertyToId("_Length");
inline constexpr int Scale = PropertyToId("_Scale");
inline constexpr int Ramp = PropertyToId("_Ramp");
inline constexpr int MainTex = PropertyToId("_MainTex");
inline constexpr int FoamColor = PropertyToId("_FoamColor");
inline constexpr int Emission = PropertyToId("_Emission");
// Global: (sea level, wave reach, the land's top as world heights, one land unit in world units).
// Lit surfaces below the land's top turn wetter and duller, and foam lines the water's edge.
inline constexpr int Shore = PropertyToId("_Shore");
inline constexpr int ShoreColor = PropertyToId("_ShoreColor");
}  // namespace ShaderIds

using PropertyValue = std::variant<float, glm::vec4, std::shared_ptr<Texture>>;

// A small bag of named values: a material's properties, a renderer's overrides, the globals.
class PropertySet {
public:
    void SetFloat(int id, float value) { Set(id, value); }
    void SetVector(int id, const glm::vec4& value) { Set(id, value); }
    void SetColor(int id, const glm::vec4& value) { Set(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { Set(id, std::move(texture)); }

    bool Has(int id) const { return Find(id) != nullptr; }
    float GetFloat(int id, float fallback = 0.0f) const;
    glm::vec4 GetVector(int id, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    const std::shared_ptr<Texture>* GetTexture(int id) const;

    void Remove(int id);
    void Clear() { _entries.clear(); }
    bool Empty() const { return _entries.empty(); }
    const std::vector<std::pair<int, PropertyValue>>& Entries() const { return _entries; }
    // Everything in other overrides what is here.
    void Overlay(const PropertySet& other);

private:
    void Set(int id, PropertyValue value);
    const PropertyValue* Find(int id) const;

    std::vector<std::pair<int, PropertyValue>> _entries;
};

}  // namespace tuko::engine
