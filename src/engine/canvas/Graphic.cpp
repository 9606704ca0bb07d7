/*
 * Turns a graphic's local rectangle into coloured, textured quads in output space. Image picks the
 * fill and the uvs for its type, then hands over to AddQuad, which Label shares. AddQuad applies
 * the context in order: alpha, matrix, clip. A quad that ends up empty or fully transparent never
 * reaches the draw list.
 */
#include "engine/canvas/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

RectTransform* Graphic::Rect() const { return GetNode().Get<RectTransform>(); }
Canvas* Graphic::GetCanvas() const { return GetNode().GetInParent<Canvas>(); }

void Graphic::AddQuad(UiDrawList& out, const GraphicContext& context, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color, glm::vec4 shape, const std::shared_ptr<Texture>& texture)
{
    if (max.x <= min.x || max.y <= min.y) {
        return;
    }
    const glm::mat4& m = context.toOutput;
    glm::vec4 c = color;
    c.a *= context.alpha;
    if (c.a <= 0.0f) {
        return;
    }
    // uvs for the corners: bottom-left uses (uvMin.x, uvMax.y) since image rows run top down.
    glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    // Rounded rectangles carry no picture, so their uvs hold each corner's offset from the centre
    // instead, and shape holds the half size and radius. A 100 by 40 quad gets uvs from (-50, -20)
    // to (50, 20).
    if (static_cast<UiFill>(static_cast<int>(shape.w)) == UiFill::RoundedRect) {
        const glm::vec2 half = (max - min) * 0.5f;
        uv[0] = {-half.x, -half.y};
        uv[1] = {half.x, -half.y};
        uv[2] = {half.x, half.y};
        uv[3] = {-half.x, half.y};
        shape.x = half.x;
        shape.y = half.y;
        // The radius cannot exceed half the shorter side: 30 on a 100 by 40 quad becomes 20.
        shape.z = std::min({shape.z, half.x, half.y});
    }
    // Canvas matrices are affine: a corner is the origin plus the two scaled axes.
    const glm::vec3 origin(m[3]);
    const glm::vec3 ax(m[0]);
    const glm::vec3 ay(m[1]);
    glm::vec3 corners[4] = {origin + ax * min.x + ay * min.y, origin + ax * max.x + ay * min.y, origin + ax * max.x + ay * max.y,
                            origin + ax * min.x + ay * max.y};
    if (context.clip) {
        const glm::vec4 r = *context.clip;
        // Cutting by minimum and maximum holds only while the local axes line up with the output
        // axes and neither is flipped. Positive scales also keep the divisions below away from
        // zero.
        const bool axisAligned = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f && m[0][0] > 0.0f && m[1][1] > 0.0f;
        if (axisAligned) {
            const float x0 = corners[0].x, x1 = corners[1].x, y0 = corners[0].y, y1 = corners[2].y;
            const float cx0 = std::max(x0, r.x), cx1 = std::min(x1, r.z), cy0 = std::max(y0, r.y), cy1 = std::min(y1, r.w);
            if (cx1 <= cx0 || cy1 <= cy0) {
                return;
            }
            // Corners run counter-clockwise from the bottom left, so 0 to 1 is the bottom edge and
            // 3 to 2 the top.
            auto lerpUv = [&](float fx, float fy) {
                const glm::vec2 bottom = glm::mix(uv[0], uv[1], fx);
                const glm::vec2 top = glm::mix(uv[3], uv[2], fx);
                return glm::mix(bottom, top, fy);
            };
            // Uvs are cut by the same fractions as the corners, so a picture is cropped rather
            // than squeezed and rounded corners stay where the uncut rectangle had them. With x
            // from 0 to 200 and a clip starting at 50, fx0 is 0.25.
            const float fx0 = (cx0 - x0) / (x1 - x0), fx1 = (cx1 - x0) / (x1 - x0);
            const float fy0 = (cy0 - y0) / (y1 - y0), fy1 = (cy1 - y0) / (y1 - y0);
            const glm::vec2 nuv[4] = {lerpUv(fx0, fy0), lerpUv(fx1, fy0), lerpUv(fx1, fy1), lerpUv(fx0, fy1)};
            const float z = corners[0].z;
            corners[0] = {cx0, cy0, z};
            corners[1] = {cx1, cy0, z};
            corners[2] = {cx1, cy1, z};
            corners[3] = {cx0, cy1, z};
            std::copy(nuv, nuv + 4, uv);
        }
    }
    out.AddQuad(corners, uv, c, shape, texture);
}

void Image::Populate(UiDrawList& out, const GraphicContext& context)
{
    const RectTransform* rect = Rect();
    if (!rect) {
        return;
    }
    switch (type) {
    case ImageType::Solid:
        AddQuad(out, context, rect->RectMin(), rect->RectMax(), {0, 0}, {1, 1}, color, {0, 0, 0, 0}, nullptr);
        break;
    case ImageType::Rounded:
        AddQuad(out, context, rect->RectMin(), rect->RectMax(), {0, 0}, {1, 1}, color,
                {0, 0, std::max(cornerRadius, 0.0f), static_cast<float>(UiFill::RoundedRect)}, nullptr);
        break;
    case ImageType::Sprite:
        // uvRect is origin plus size: (0.25, 0, 0.5, 1) spans u from 0.25 to 0.75. Without a
        // sprite the rectangle falls back to a plain fill.
        AddQuad(out, context, rect->RectMin(), rect->RectMax(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color,
                {0, 0, 0, static_cast<float>(sprite ? UiFill::Texture : UiFill::Solid)}, sprite);
        break;
    }
}

}  // namespace tuko::engine
