/*
 * Checks that the pixel buffer covers the given size, then has stb write it as a four-channel PNG.
 */
#include "engine/render/Png.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace tuko::engine {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size)
{
    // Widening before multiplying avoids int overflow; a 2 x 2 picture needs 16 bytes.
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        log::Error("No picture to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        log::Error("Could not write " + path);
        return false;
    }
    return true;
}

}  // namespace tuko::engine
