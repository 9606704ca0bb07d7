#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

class Canvas;
class RectTransform;

// Where a graphic's local rectangle lands: output space is screen pixels for a screen canvas
// and world units for a world canvas.
struct GraphicContext {
    glm::mat4 toOutput{1.0f};
    float alpha = 1.0f;
    std::optional<glm::vec4> clip;  // min x, min y, max x, max y in output space
};

// Something visible on a canvas, filling its node's rectangle.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;

    virtual void Populate(UiDrawList& out, const GraphicContext& context) = 0;

protected:
    // Adds the quad [min, max] of local space, clipped when the context says so.
    static void AddQuad(UiDrawList& out, const GraphicContext& context, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& color, glm::vec4 shape, const std::shared_ptr<Texture>& texture);
};

enum class ImageType : std::uint8_t { Solid, Rounded, Sprite };

// A filled rectangle: plain, with rounded corners, or a picture (uvRect in image space, origin
// top-left).
class Image : public Cloneable<Image, Graphic> {
public:
    ImageType type = ImageType::Solid;
    float cornerRadius = 12.0f;
    std::shared_ptr<Texture> sprite;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiDrawList& out, const GraphicContext& context) override;
};

}  // namespace tuko::engine
