#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/IOverlay.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

class Camera;
class Graphic;
class Node;

enum class CanvasMode : std::uint8_t { ScreenOverlay, WorldSpace };
enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// The root of an interface: its node's rectangle and everything below. A screen canvas covers
// the screen (in canvas units: pixels divided by the scale factor) and draws over the cameras
// of lower depth; a world canvas lies in the world where its node is and is drawn by cameras
// that see its layer. Children draw after their parents, later siblings over earlier ones.
class Canvas : public Cloneable<Canvas>, public IOverlay {
public:
    CanvasMode mode = CanvasMode::ScreenOverlay;
    // Among cameras: the world camera is at 0, so 1 draws over it; a character camera at 2
    // draws over this canvas.
    float renderDepth = 1.0f;
    int sortingOrder = 0;  // among screen canvases of the same depth
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    // World canvases: the camera whose pointer rays can hit them (none: not hit).
    Camera* eventCamera = nullptr;

    float ScaleFactor() const;
    glm::ivec2 ScreenSize() const;
    // Lays out every rectangle (layout groups first); run before drawing and hit testing.
    void UpdateLayout();
    // From a node's local space (under this canvas) to screen pixels or world units.
    glm::mat4 LocalToOutput(const Node& node) const;
    // Screen point into a node's local space (none when it cannot be mapped).
    std::optional<glm::vec2> ScreenToLocal(const Node& node, const glm::vec2& screenPoint) const;
    // Raycast targets under the point, top-most first.
    void Raycast(const glm::vec2& screenPoint, std::vector<Graphic*>& hits) const;

    // IOverlay
    bool IsScreenOverlay() const override { return mode == CanvasMode::ScreenOverlay; }
    float OverlayDepth() const override;
    int OverlayLayer() const override;
    void BuildDrawList(UiDrawList& out) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void LayoutNode(Node& node, bool root);
    void DrawNode(Node& node, UiDrawList& out, float alpha, std::optional<glm::vec4> clip, const glm::mat4& canvasInverse);
    void RaycastNode(const Node& node, const glm::vec2& screenPoint, std::vector<Graphic*>& hits, std::optional<glm::vec4> clip,
                     const glm::mat4& canvasInverse) const;
    glm::mat4 OutputFromCanvas() const;
    std::optional<glm::vec2> OutputToLocal(const glm::mat4& toOutput, const glm::vec2& screenPoint) const;
};

// Screen and world canvases of a scene, for the pointer dispatcher.
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
};

}  // namespace tuko::engine
