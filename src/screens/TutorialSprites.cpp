#include "screens/TutorialSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace tuko {
namespace {

constexpr glm::vec4 kFill{1.0f, 0.86f, 0.28f, 1.0f};
constexpr glm::vec4 kOutline{0.22f, 0.13f, 0.06f, 1.0f};

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

template <std::size_t N>
bool Inside(glm::vec2 p, const std::array<glm::vec2, N>& polygon)
{
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

template <std::size_t N>
float EdgeDistance(glm::vec2 p, const std::array<glm::vec2, N>& polygon)
{
    float nearest = 1e9f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        nearest = std::min(nearest, SegmentDistance(p, polygon[j], polygon[i]));
    }
    return nearest;
}

// One sample per pixel centre; shade gives its colour with the coverage in alpha, smoothed over
// a pixel from distances, so edges come out soft without supersampling.
template <class Shade>
void Paint(engine::Texture& texture, Shade shade)
{
    const int w = texture.Width();
    const int h = texture.Height();
    auto& pixels = texture.Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const glm::vec4 c = glm::clamp(shade(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), 0.0f, 1.0f);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k) {
                pixels[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
            }
        }
    }
    texture.MarkChanged();
}

// A band's colour: fill inside `inner` (signed distance, negative inside), outline out to
// `outer`, transparent beyond, each edge smoothed over one pixel.
glm::vec4 Banded(float distance, float inner, float outer, glm::vec4 fill, glm::vec4 outline)
{
    const float fillWeight = std::clamp(inner - distance + 0.5f, 0.0f, 1.0f);
    const float coverage = std::clamp(outer - distance + 0.5f, 0.0f, 1.0f);
    const glm::vec4 colour = glm::mix(outline, fill, fillWeight);
    return {glm::vec3(colour), colour.a * coverage};
}

}  // namespace

std::shared_ptr<engine::Texture> PaintTutorialArrow(int width, int height)
{
    auto texture = std::make_shared<engine::Texture>(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float border = w * 0.07f;
    // Image rows run top-down: the tip is at the bottom edge, the shaft's end at the top.
    const float inset = border;
    const float headTop = h * 0.5f;
    const std::array<glm::vec2, 7> arrow{{
        {w * 0.32f, inset},
        {w * 0.68f, inset},
        {w * 0.68f, headTop},
        {w - inset, headTop},
        {w * 0.5f, h - inset * 0.6f},
        {inset, headTop},
        {w * 0.32f, headTop},
    }};
    Paint(*texture, [&](glm::vec2 p) {
        const float edge = EdgeDistance(p, arrow);
        return Banded(Inside(p, arrow) ? -edge : edge, -border, border * 0.5f, kFill, kOutline);
    });
    return texture;
}

std::shared_ptr<engine::Texture> PaintTapIcon(int size)
{
    auto texture = std::make_shared<engine::Texture>(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 centre(s * 0.5f);
    const float unit = s * 0.5f;
    Paint(*texture, [&](glm::vec2 p) {
        const float r = glm::length(p - centre);
        // The dot, then the ring a little way out.
        const glm::vec4 dot = Banded(r - unit * 0.32f, -1.0f, 0.0f, kFill, kFill);
        const glm::vec4 ring = Banded(std::abs(r - unit * 0.76f) - unit * 0.14f, -1.0f, 0.0f, kFill, kFill);
        return glm::vec4(glm::vec3(kFill), std::max(dot.a, ring.a * 0.8f));
    });
    return texture;
}

}  // namespace tuko
