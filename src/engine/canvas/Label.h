#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/text/TextLayout.h"

namespace tuko::engine {

class TextEngine;

// An inline picture for <sprite=N>.
struct LabelSprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// Text in its node's rectangle, with rich-text tags. It lays out again only when its text,
// settings or rectangle change.
class Label : public Cloneable<Label, Graphic> {
public:
    Label() { raycastTarget = false; }

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 24.0f;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    std::vector<LabelSprite> sprites;

    // Current layout (laid out now if anything changed).
    const TextLayout& Layout();
    // Link id under a screen point, for screen canvases.
    std::optional<std::string> LinkAtScreenPoint(const glm::vec2& screenPoint);
    // Size the text needs at the current width.
    glm::vec2 PreferredSize() { return Layout().size; }

    void Populate(UiDrawList& out, const GraphicContext& context) override;

private:
    TextSettings CurrentSettings() const;

    std::string _text;
    TextLayout _layout;
    std::string _laidText;
    TextSettings _laidSettings;
    std::uint64_t _laidGeneration = 0;
    bool _laidOut = false;
};

}  // namespace tuko::engine
