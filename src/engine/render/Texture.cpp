/*
 * Creates images in memory, zero-filled, decoded from a file or as one pixel of a colour, each
 * with its own id.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace tuko::engine {

std::uint64_t NextResourceId()
{
    // Relaxed order is enough: fetch_add alone keeps ids unique across threads, and no other data
    // depends on the counter.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height, TextureFormat format)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _id(NextResourceId())
{
    // Uses the clamped members, so 0 x 5 in R8 still gets 5 bytes.
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * static_cast<std::size_t>(BytesPerPixel()), 0);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which
    // matches the Rgba8 buffer copied below.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        log::Error("Could not read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format"));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h, TextureFormat::Rgba8);
    std::memcpy(texture->Pixels().data(), data, texture->Pixels().size());
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    auto texture = std::make_shared<Texture>(1, 1, TextureFormat::Rgba8);
    texture->Pixels() = {r, g, b, a};
    return texture;
}

}  // namespace tuko::engine
