/*
 * Lays out a string through the scene's TextEngine, keeps the result, and draws it as glyph,
 * underline and sprite quads. Drawing, link lookup and measuring go through Layout(), which
 * rebuilds the kept layout only when one of its inputs differs. Layout coordinates start at the
 * rectangle's top-left corner with y running down, while local space has y running up, so both
 * Populate and LinkAtScreenPoint flip y.
 */
#include "engine/canvas/Label.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"

namespace tuko::engine {

TextSettings Label::CurrentSettings() const
{
    TextSettings s;
    s.fontSize = fontSize;
    s.color = color;
    s.align = align;
    s.verticalAlign = verticalAlign;
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    const RectTransform* rect = Rect();
    // A label without a rectangle is laid out with a zero size.
    s.rectSize = rect ? rect->Size() : glm::vec2(0.0f);
    // Colour changes (fades) do not need a new layout: they are applied when drawing.
    s.color = glm::vec4(1.0f);
    return s;
}

const TextLayout& Label::Layout()
{
    TextEngine& engine = GetScene().Service<TextEngine>();
    const TextSettings settings = CurrentSettings();
    // Glyph uvs point into the atlas, so a new atlas generation makes the layout stale even when
    // text and settings are unchanged.
    if (!_laidOut || _laidText != _text || !(_laidSettings == settings) || _laidGeneration != engine.Atlas().Generation()) {
        engine.Layout(_text, settings, _layout);
        _laidText = _text;
        _laidSettings = settings;
        // Keeps the generation recorded in the layout itself, which is the one its glyphs belong
        // to.
        _laidGeneration = _layout.atlasGeneration;
        _laidOut = true;
    }
    return _layout;
}

std::optional<std::string> Label::LinkAtScreenPoint(const glm::vec2& screenPoint)
{
    Canvas* canvas = GetCanvas();
    const RectTransform* rect = Rect();
    if (!canvas || !rect) {
        return std::nullopt;
    }
    const auto local = canvas->ScreenToLocal(GetNode(), screenPoint);
    if (!local) {
        return std::nullopt;
    }
    const TextLayout& layout = Layout();
    const glm::vec2 min = rect->RectMin();
    const glm::vec2 max = rect->RectMax();
    // Measures from the top-left corner downwards: with the rectangle's top at 50, a local y of 30
    // lies 20 down.
    return layout.LinkAt({local->x - min.x, max.y - local->y});
}

void Label::Populate(UiDrawList& out, const GraphicContext& context)
{
    const RectTransform* rect = Rect();
    if (!rect || _text.empty()) {
        return;
    }
    TextEngine& engine = GetScene().Service<TextEngine>();
    const TextLayout& layout = Layout();
    const glm::vec2 origin(rect->RectMin().x, rect->RectMax().y);
    // With the top at 100, a glyph spanning 10 to 30 down lands between 70 and 90.
    auto toLocal = [&](glm::vec2 p) { return glm::vec2(origin.x + p.x, origin.y - p.y); };
    const std::shared_ptr<Texture>& atlas = engine.Atlas().GetTexture();
    const glm::vec4 glyphShape(0, 0, 0, static_cast<float>(UiFill::Glyph));
    // Tag colours replace the label's colour; its alpha still fades them.
    auto tint = [&](const glm::vec4& c, bool tagged) { return tagged ? glm::vec4(glm::vec3(c), c.a * color.a) : color; };
    for (const TextLayout::Glyph& g : layout.glyphs) {
        // The larger layout y is the lower edge, so max.y goes into the bottom-left corner.
        // Swapped, the quad would have its minimum above its maximum and AddQuad would drop it.
        const glm::vec2 bl = toLocal({g.min.x, g.max.y});
        const glm::vec2 tr = toLocal({g.max.x, g.min.y});
        AddQuad(out, context, bl, tr, g.uvMin, g.uvMax, tint(g.color, g.tagged), glyphShape, atlas);
    }
    for (const TextLayout::Box& u : layout.underlines) {
        AddQuad(out, context, toLocal({u.min.x, u.max.y}), toLocal({u.max.x, u.min.y}), {0, 0}, {1, 1}, tint(u.color, u.tagged), glm::vec4(0.0f), nullptr);
    }
    for (const TextLayout::SpriteBox& s : layout.sprites) {
        // The index comes from the layout and may not match the sprites list; a negative or too
        // large one, or an entry without a texture, draws nothing.
        if (s.index < 0 || static_cast<std::size_t>(s.index) >= sprites.size() || !sprites[static_cast<std::size_t>(s.index)].texture) {
            continue;
        }
        const LabelSprite& sprite = sprites[static_cast<std::size_t>(s.index)];
        // Sprites keep the colour from the layout and take only the label's alpha, so they fade
        // with the text without being tinted by it.
        AddQuad(out, context, toLocal({s.min.x, s.max.y}), toLocal({s.max.x, s.min.y}), {sprite.uvRect.x, sprite.uvRect.y},
                {sprite.uvRect.x + sprite.uvRect.z, sprite.uvRect.y + sprite.uvRect.w}, glm::vec4(glm::vec3(s.color), s.color.a * color.a),
                glm::vec4(0, 0, 0, static_cast<float>(UiFill::Texture)), sprite.texture);
    }
}

}  // namespace tuko::engine
