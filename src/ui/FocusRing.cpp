/*
 * Draws the frame around the target that holds the keyboard focus. The update settles the focus
 * through the scene's KeyboardFocus and stores the target's rectangle; Populate later builds quads
 * from that copy alone and never touches the target. While the focus is hidden or empty the stored
 * rectangle is none and nothing is drawn.
 */
#include "ui/FocusRing.h"

#include <glm/glm.hpp>

#include "engine/scene/Scene.h"
#include "ui/KeyboardFocus.h"

namespace tuko {
namespace {

// A frame of four bars of this thickness around [min, max].
void AddFrame(engine::UiDrawList& out, const engine::GraphicContext& context, glm::vec2 min, glm::vec2 max, float thickness,
              const glm::vec4& color, void (*quad)(engine::UiDrawList&, const engine::GraphicContext&, glm::vec2, glm::vec2, const glm::vec4&))
{
    // The side bars fit between the top and bottom ones, so no spot is covered twice and a
    // translucent colour keeps one strength at the corners.
    quad(out, context, {min.x, min.y}, {max.x, min.y + thickness}, color);
    quad(out, context, {min.x, max.y - thickness}, {max.x, max.y}, color);
    quad(out, context, {min.x, min.y + thickness}, {min.x + thickness, max.y - thickness}, color);
    quad(out, context, {max.x - thickness, min.y + thickness}, {max.x, max.y - thickness}, color);
}

}  // namespace

void FocusRing::OnUpdate(float /*deltaTime*/)
{
    KeyboardFocus& focus = GetScene().Service<KeyboardFocus>();
    // Must come before Current, because it may swap a covered target for another one.
    focus.Refresh();
    FocusTarget* target = focus.Visible() ? focus.Current() : nullptr;
    _framed = target ? target->FocusRect() : std::nullopt;
}

void FocusRing::Populate(engine::UiDrawList& out, const engine::GraphicContext& context)
{
    if (!_framed) {
        return;
    }
    // The ring is drawn in screen pixels; its canvas may map them to its own units.
    const glm::mat4 fromScreen = glm::inverse(context.toOutput);
    const glm::vec2 min = glm::vec2(fromScreen * glm::vec4(_framed->min, 0.0f, 1.0f));
    const glm::vec2 max = glm::vec2(fromScreen * glm::vec4(_framed->max, 0.0f, 1.0f));
    // Canvas units per screen pixel, taken from the x axis alone: on a canvas scaled by 2 this is
    // 0.5, and a gap of 6 pixels becomes 3 units.
    const float unit = glm::length(glm::vec2(fromScreen[0]));
    const auto quad = [](engine::UiDrawList& list, const engine::GraphicContext& c, glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
        AddQuad(list, c, a, b, {0, 0}, {1, 1}, color, {0, 0, 0, 0}, nullptr);
    };

    const float g = gap * unit;
    const float b = band * unit;
    const float o = outline * unit;
    const glm::vec2 outerMin = min - glm::vec2(g + b + o);
    const glm::vec2 outerMax = max + glm::vec2(g + b + o);
    // With the defaults at unit 1 the dark frame lies 12.5 to 3.5 pixels outside the target and
    // the bright one, drawn over it, 10 to 6.
    AddFrame(out, context, outerMin, outerMax, b + 2.0f * o, outerColor, quad);
    AddFrame(out, context, outerMin + glm::vec2(o), outerMax - glm::vec2(o), b, innerColor, quad);

    // Corner marks: short thick ticks outside the frame, so the ring reads even where the
    // frame runs along an edge of the same colour.
    const float l = cornerLength * unit;
    const float t = b + 2.0f * o;
    const glm::vec2 cMin = outerMin - glm::vec2(t);
    const glm::vec2 cMax = outerMax + glm::vec2(t);
    // Dark goes first so the bright pass lands on top; by default the arms are 9 thick, then 4.
    for (const glm::vec4& color : {outerColor, innerColor}) {
        const float inset = color == innerColor ? o : 0.0f;
        const float w = t - 2.0f * inset;
        const glm::vec2 lo = cMin + glm::vec2(inset);
        const glm::vec2 hi = cMax - glm::vec2(inset);
        quad(out, context, lo, {lo.x + l, lo.y + w}, color);
        quad(out, context, lo, {lo.x + w, lo.y + l}, color);
        quad(out, context, {hi.x - l, lo.y}, {hi.x, lo.y + w}, color);
        quad(out, context, {hi.x - w, lo.y}, {hi.x, lo.y + l}, color);
        quad(out, context, {lo.x, hi.y - w}, {lo.x + l, hi.y}, color);
        quad(out, context, {lo.x, hi.y - l}, {lo.x + w, hi.y}, color);
        quad(out, context, {hi.x - l, hi.y - w}, hi, color);
        quad(out, context, {hi.x - w, hi.y - l}, hi, color);
    }
}

}  // namespace tuko
