/*
 * Packs glyph bitmaps left to right on horizontal shelves in a square texture and remembers the
 * uvs of each under a 64-bit key. A caller tries Find first and calls Add on a miss; Add has Place
 * pick a spot, growing the texture or starting it over until one is found. Both of those bump the
 * generation, because uvs copied out earlier then no longer match.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace tuko::engine {

namespace {
constexpr int kMaxSize = 4096;
}

GlyphAtlas::GlyphAtlas(int size) : _size(size)
{
    Reset(size);
}

GlyphAtlas::~GlyphAtlas() = default;

// Drops the entries, so pointers returned earlier by Find or Add dangle afterwards. The new
// texture is a separate object; holders of the old shared_ptr keep the old one.
void GlyphAtlas::Reset(int size)
{
    _size = size;
    _texture = std::make_shared<Texture>(size, size, TextureFormat::R8);
    _entries.clear();
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    ++_generation;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(std::uint64_t key) const
{
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

// Leaves a one-pixel gap after each glyph. In a 512 atlas at x 500, a 12-wide glyph needs 513, so
// it opens a new shelf; below a first shelf 20 high that one starts at y 22.
bool GlyphAtlas::Place(int w, int h, glm::ivec2& at)
{
    if (_shelfX + w + 1 > _size) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_shelfY + h + 1 > _size) {
        return false;
    }
    at = {_shelfX, _shelfY};
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

void GlyphAtlas::Grow()
{
    // Same pixels in the top-left corner of a texture twice as wide and high; uvs shrink.
    const int old = _size;
    const int size = old * 2;
    auto bigger = std::make_shared<Texture>(size, size, TextureFormat::R8);
    for (int y = 0; y < old; ++y) {
        std::memcpy(bigger->Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size),
                    _texture->Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(old), static_cast<std::size_t>(old));
    }
    _texture = bigger;
    _size = size;
    for (auto& [key, e] : _entries) {
        e.uvMin *= 0.5f;
        e.uvMax *= 0.5f;
    }
    // Shelves continue below the old area.
    _shelfX = 1;
    _shelfY = old + 1;
    _shelfHeight = 0;
    ++_generation;
}

const GlyphAtlas::Entry* GlyphAtlas::Add(std::uint64_t key, int width, int height, int pitch, const std::uint8_t* pixels, glm::ivec2 bearing)
{
    if (width + 2 > kMaxSize || height + 2 > kMaxSize) {
        return nullptr;
    }
    glm::ivec2 at(0);
    if (width > 0 && height > 0) {
        while (!Place(width, height, at)) {
            if (_size < kMaxSize) {
                Grow();
            } else {
                Reset(_size);
            }
        }
        auto& dst = _texture->Pixels();
        for (int y = 0; y < height; ++y) {
            std::memcpy(dst.data() + static_cast<std::size_t>(at.y + y) * static_cast<std::size_t>(_size) + static_cast<std::size_t>(at.x),
                        pixels + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width));
        }
        _texture->MarkChanged();
    }
    Entry e;
    // Taken after placing, since growing changes _size. A glyph without pixels still gets an
    // entry, with zero uvs, so the next Find succeeds.
    const float inv = 1.0f / static_cast<float>(_size);
    e.uvMin = glm::vec2(at) * inv;
    e.uvMax = glm::vec2(at + glm::ivec2(width, height)) * inv;
    e.size = {width, height};
    e.bearing = bearing;
    return &(_entries[key] = e);
}

}  // namespace tuko::engine
