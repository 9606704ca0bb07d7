#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace tuko::engine {

class Texture;

// Rasterized glyphs packed on shelves in one single-channel texture. It grows up to 4096
// pixels square; past that it starts over, and the generation tells layouts to redo theirs.
class GlyphAtlas {
public:
    struct Entry {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::ivec2 size{0};     // bitmap pixels
        glm::ivec2 bearing{0};  // left, top from the pen position on the baseline
    };

    explicit GlyphAtlas(int size = 512);
    ~GlyphAtlas();

    const Entry* Find(std::uint64_t key) const;
    // Copies the bitmap in (rows of `pitch` bytes). Null only when the glyph can never fit.
    const Entry* Add(std::uint64_t key, int width, int height, int pitch, const std::uint8_t* pixels, glm::ivec2 bearing);

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    std::uint64_t Generation() const { return _generation; }
    std::size_t GlyphCount() const { return _entries.size(); }

private:
    bool Place(int w, int h, glm::ivec2& at);
    void Grow();
    void Reset(int size);

    std::shared_ptr<Texture> _texture;
    std::unordered_map<std::uint64_t, Entry> _entries;
    int _size;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    std::uint64_t _generation = 1;
};

}  // namespace tuko::engine
