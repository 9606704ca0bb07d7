/*
 * Keeps shader inputs in a flat list of id and value pairs, searched from the front. Set is what
 * adds entries, and it replaces an existing id first, so an id occurs at most once. The typed
 * getters go through Find, and Overlay feeds another set's entries through Set.
 */
#include "engine/render/ShaderProperty.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace tuko::engine {

void PropertySet::Set(int id, PropertyValue value)
{
    for (auto& [key, existing] : _entries) {
        if (key == id) {
            existing = std::move(value);
            return;
        }
    }
    _entries.emplace_back(id, std::move(value));
}

const PropertyValue* PropertySet::Find(int id) const
{
    for (const auto& [key, value] : _entries) {
        if (key == id) {
            return &value;
        }
    }
    return nullptr;
}

float PropertySet::GetFloat(int id, float fallback) const
{
    const PropertyValue* v = Find(id);
    if (!v) {
        return fallback;
    }
    if (const float* f = std::get_if<float>(v)) {
        return *f;
    }
    // A vector read as a float gives its x; a texture falls through to the fallback.
    if (const glm::vec4* vec = std::get_if<glm::vec4>(v)) {
        return vec->x;
    }
    return fallback;
}

glm::vec4 PropertySet::GetVector(int id, const glm::vec4& fallback) const
{
    const PropertyValue* v = Find(id);
    if (!v) {
        return fallback;
    }
    if (const glm::vec4* vec = std::get_if<glm::vec4>(v)) {
        return *vec;
    }
    // A float fills x alone: 0.5 reads back as (0.5, 0, 0, 0).
    if (const float* f = std::get_if<float>(v)) {
        return glm::vec4(*f, 0.0f, 0.0f, 0.0f);
    }
    return fallback;
}

const std::shared_ptr<Texture>* PropertySet::GetTexture(int id) const
{
    const PropertyValue* v = Find(id);
    // Points into the entry list, so adding or removing entries can invalidate it.
    return v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
}

void PropertySet::Remove(int id)
{
    std::erase_if(_entries, [id](const auto& e) { return e.first == id; });
}

void PropertySet::Overlay(const PropertySet& other)
{
    for (const auto& [key, value] : other._entries) {
        Set(key, value);
    }
}

}  // namespace tuko::engine
