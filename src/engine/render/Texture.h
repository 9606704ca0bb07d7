#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuko::engine {

enum class TextureFormat : std::uint8_t { Rgba8, R8 };

// An image in memory. The GPU copy follows it: change the pixels, then MarkChanged().
class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);

    // Null with a logged reason when the file cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // One colour, handy as a default and in tests.
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Rgba8 ? 4 : 1; }
    std::vector<std::uint8_t>& Pixels() { return _pixels; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }
    std::uint64_t Id() const { return _id; }

    bool linearFilter = true;
    bool repeat = false;

private:
    int _width;
    int _height;
    TextureFormat _format;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _id;
};

// Unique ids for GPU caches (meshes and textures share the counter).
std::uint64_t NextResourceId();

}  // namespace tuko::engine
