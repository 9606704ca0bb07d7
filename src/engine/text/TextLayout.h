#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/RichText.h"

namespace tuko::engine {

enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

// How a label lays out its text inside its rectangle.
struct TextSettings {
    float fontSize = 24.0f;  // pixels
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    glm::vec2 rectSize{200.0f, 100.0f};
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;  // multiplier of the font's line height

    bool operator==(const TextSettings&) const = default;
};

// Laid-out text. Coordinates are pixels from the rectangle's top-left corner, y down.
struct TextLayout {
    struct Glyph {
        glm::vec2 min, max;      // quad
        glm::vec2 uvMin, uvMax;  // in the glyph atlas
        glm::vec4 color;
        bool tagged = false;     // coloured by a tag rather than the label
    };
    struct Line {
        float top = 0.0f;
        float baseline = 0.0f;
        float height = 0.0f;
        float left = 0.0f;
        float width = 0.0f;
        TextAlign align = TextAlign::Left;
    };
    struct Box {
        glm::vec2 min, max;
        glm::vec4 color{1.0f};
        bool tagged = false;
    };
    struct LinkBox {
        std::string id;
        glm::vec2 min, max;
    };
    struct SpriteBox {
        int index = 0;
        glm::vec2 min, max;
        glm::vec4 color{1.0f};
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<Box> underlines;
    std::vector<LinkBox> links;
    std::vector<SpriteBox> sprites;
    glm::vec2 size{0.0f};  // extent of the laid-out text
    std::uint64_t atlasGeneration = 0;

    // The id of the link whose box holds the point, if any.
    std::optional<std::string> LinkAt(const glm::vec2& point) const
    {
        for (const LinkBox& link : links) {
            if (point.x >= link.min.x && point.x <= link.max.x && point.y >= link.min.y && point.y <= link.max.y) {
                return link.id;
            }
        }
        return std::nullopt;
    }
    void Clear()
    {
        glyphs.clear();
        lines.clear();
        underlines.clear();
        links.clear();
        sprites.clear();
        size = glm::vec2(0.0f);
    }
};

}  // namespace tuko::engine
