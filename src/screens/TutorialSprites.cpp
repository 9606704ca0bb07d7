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

// Colour and coverage of one pixel, from 4 x 4 samples: fill inside, outline within border of
// the edge (inside or out).
template <class Shade>
void Paint(engine::Texture& texture, Shade shade)
{
    const int w = texture.Width();
    const int h = texture.Height();
    auto& pixels = texture.Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const glm::vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                      static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                    const glm::vec4 c = shade(p);
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            }
            sum /= 16.0f;
            const glm::vec3 colour = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k) {
                pixels[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(colour[k] * 255.0f));
            }
            pixels[at + 3] = static_cast<std::uint8_t>(std::lround(sum.a * 255.0f));
        }
    }
    texture.MarkChanged();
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
        if (Inside(p, arrow)) {
            return edge < border ? kOutline : kFill;
        }
        return edge < border * 0.5f ? kOutline : glm::vec4(0.0f);
    });
    return texture;
}

std::shared_ptr<engine::Texture> PaintTapIcon(int size)
{
    auto texture = std::make_shared<engine::Texture>(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 centre(s * 0.5f);
    Paint(*texture, [&](glm::vec2 p) {
        const float r = glm::length(p - centre) / (s * 0.5f);
        if (r < 0.32f) {
            return kFill;
        }
        if (r > 0.62f && r < 0.9f) {
            return glm::vec4(glm::vec3(kFill), 0.8f);
        }
        return glm::vec4(0.0f);
    });
    return texture;
}

}  // namespace tuko
