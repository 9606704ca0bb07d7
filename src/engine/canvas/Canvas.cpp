/*
 * Turns a tree of nodes into a UI draw list and finds the graphics under a screen point. Drawing
 * and hit testing walk the tree the same way, parent before children, passing the clip rectangle
 * down by value and turning back at inactive nodes and nested canvases. BuildDrawList lays the
 * tree out first, because the matrices it reads depend on the applied rectangles. Raycast does no
 * layout, so it tests against the last one done.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

namespace {
// Rectangles are (min x, min y, max x, max y), and no value means unclipped. Disjoint inputs leave
// a minimum above the maximum: x 0..10 with 20..30 gives 20..10, which no point can satisfy in
// RaycastNode.
std::optional<glm::vec4> Intersect(std::optional<glm::vec4> a, const glm::vec4& b)
{
    if (!a) {
        return b;
    }
    return glm::vec4(std::max(a->x, b.x), std::max(a->y, b.y), std::min(a->z, b.z), std::min(a->w, b.w));
}

// Takes the bounds of all four transformed corners, so a rotated mask clips to the upright box
// around it. The inverted start values let the first corner replace them.
glm::vec4 OutputRect(const glm::mat4& m, const RectTransform& rect)
{
    const glm::vec2 mn = rect.RectMin();
    const glm::vec2 mx = rect.RectMax();
    glm::vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
    for (const glm::vec2 c : {mn, glm::vec2(mx.x, mn.y), mx, glm::vec2(mn.x, mx.y)}) {
        const glm::vec4 p = m * glm::vec4(c, 0, 1);
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
}
}  // namespace

void Canvas::OnCreate()
{
    if (!GetNode().Get<RectTransform>()) {
        GetNode().Add<RectTransform>();
    }
}

void Canvas::OnEnable()
{
    GetScene().Service<RenderRegistry>().overlays.Add(this);
    auto& list = GetScene().Service<CanvasRegistry>().canvases;
    // The search keeps a canvas from being listed twice if it is enabled again without a disable
    // between.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Canvas::OnDisable()
{
    GetScene().Service<RenderRegistry>().overlays.Remove(this);
    std::erase(GetScene().Service<CanvasRegistry>().canvases, this);
}

void Canvas::OnCloned(const CloneMap& map) { eventCamera = map.Map(eventCamera); }

// At least 1 by 1, so ScaleFactor never takes the logarithm of zero.
glm::ivec2 Canvas::ScreenSize() const { return glm::max(GetScene().Service<RenderSettings>().screenSize, glm::ivec2(1)); }

float Canvas::ScaleFactor() const
{
    if (mode == CanvasMode::WorldSpace) {
        return 1.0f;
    }
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return std::max(scaleFactor, 1e-3f);
    }
    const glm::vec2 screen(ScreenSize());
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    // The two ratios blend as logarithms, so twice as wide and half as high cancel out at a match
    // of 0.5. With an 800x600 reference on a 1600x600 screen, w is 1 and h is 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    const float w = std::log2(screen.x / ref.x);
    const float h = std::log2(screen.y / ref.y);
    return std::max(std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f)), 1e-3f);
}

// The clamp keeps the shift below 0.1; an order of 5 adds 0.00005.
float Canvas::OverlayDepth() const
{
    // Sorting order breaks ties between canvases of one depth without passing the next camera.
    return renderDepth + static_cast<float>(std::clamp(sortingOrder, -9999, 9999)) * 1e-5f;
}

int Canvas::OverlayLayer() const { return GetNode().Layer(); }

glm::mat4 Canvas::OutputFromCanvas() const
{
    if (mode == CanvasMode::WorldSpace) {
        return GetNode().WorldMatrix();
    }
    const glm::vec2 screen(ScreenSize());
    const float s = ScaleFactor();
    // Scales first, then moves the canvas origin to the screen centre: on 800x600 at scale 2, (10,
    // 0) lands on (420, 300).
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)), glm::vec3(s));
}

glm::mat4 Canvas::LocalToOutput(const Node& node) const
{
    if (mode == CanvasMode::WorldSpace) {
        return node.WorldMatrix();
    }
    // Cancelling the canvas node's own world matrix makes its place in the scene irrelevant to
    // where a screen canvas draws.
    return OutputFromCanvas() * glm::inverse(GetNode().WorldMatrix()) * node.WorldMatrix();
}

void Canvas::UpdateLayout()
{
    RectTransform* root = GetNode().Get<RectTransform>();
    if (root && mode == CanvasMode::ScreenOverlay) {
        root->anchorMin = root->anchorMax = glm::vec2(0.0f);
        root->pivot = glm::vec2(0.5f);
        // The size is in canvas units, so the scale brings it back to the full screen: 1600x1200
        // at scale 2 gives 800x600.
        root->sizeDelta = glm::vec2(ScreenSize()) / ScaleFactor();
    }
    LayoutNode(GetNode(), true);
}

// The order matters: a group fits itself before its own rectangle is applied, and arranges its
// children before the walk reaches them, so each child's rectangle is applied after its parent's
// group has had its say.
void Canvas::LayoutNode(Node& node, bool root)
{
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (!root && node.Get<Canvas>()) {
        return;  // a nested canvas lays itself out
    }
    LayoutGroup* group = node.Get<LayoutGroup>();
    if (group && !group->Enabled()) {
        group = nullptr;
    }
    if (group) {
        group->FitToContent();
    }
    // The root node keeps its own transform, which is what places a world-space canvas.
    if (!root) {
        if (RectTransform* rect = node.Get<RectTransform>()) {
            rect->ApplyToNode();
        }
    }
    if (group) {
        group->Arrange();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        LayoutNode(node.Child(i), false);
    }
}

void Canvas::BuildDrawList(UiDrawList& out)
{
    UpdateLayout();
    // Inverted once and passed down, since it is the same for every node of the walk.
    const glm::mat4 inverse = glm::inverse(GetNode().WorldMatrix());
    DrawNode(GetNode(), out, 1.0f, std::nullopt, inverse);
}

void Canvas::DrawNode(Node& node, UiDrawList& out, float alpha, std::optional<glm::vec4> clip, const glm::mat4& canvasInverse)
{
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (&node != &GetNode() && node.Get<Canvas>()) {
        return;
    }
    if (const AlphaGroup* group = node.Get<AlphaGroup>(); group && group->Enabled()) {
        // Groups of 0.5 inside 0.5 give 0.25; ignoring the parents starts again from this group's
        // own alpha.
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    }
    // Ends the whole branch, including any group further down that ignores its parents.
    if (alpha <= 0.0f) {
        return;
    }
    const glm::mat4 toOutput = mode == CanvasMode::WorldSpace ? node.WorldMatrix() : OutputFromCanvas() * canvasInverse * node.WorldMatrix();
    GraphicContext context{toOutput, alpha, mode == CanvasMode::ScreenOverlay ? clip : std::nullopt};
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (auto* graphic = dynamic_cast<Graphic*>(&node.ComponentAt(i)); graphic && graphic->Enabled()) {
            graphic->Populate(out, context);
        }
    }
    // The mask narrows the clip after this node's own graphics were populated, so it affects the
    // children only.
    if (const RectMask* mask = node.Get<RectMask>(); mask && mask->Enabled() && mode == CanvasMode::ScreenOverlay) {
        if (const RectTransform* rect = node.Get<RectTransform>()) {
            clip = Intersect(clip, OutputRect(toOutput, *rect));
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        DrawNode(node.Child(i), out, alpha, clip, canvasInverse);
    }
}

// Undoes a local-to-output matrix for one point. The result is empty when a screen matrix has no
// area, when there is no event camera off the screen overlay, or when the camera's ray misses the
// canvas plane.
std::optional<glm::vec2> Canvas::OutputToLocal(const glm::mat4& m, const glm::vec2& p) const
{
    if (mode == CanvasMode::ScreenOverlay) {
        // Solve the 2D part; depth does not matter on a screen canvas.
        const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        const float det = a * d - b * c;
        if (std::abs(det) < 1e-12f) {
            return std::nullopt;
        }
        // Removes the offset, then applies the inverse of the 2x2 part. With scale 2 and offset
        // (400, 300), the point (420, 300) gives q = (20, 0), det = 4 and x = 2 * 20 / 4 = 10.
        const glm::vec2 q = p - glm::vec2(m[3]);
        return glm::vec2((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
    }
    if (!eventCamera) {
        return std::nullopt;
    }
    const Ray ray = eventCamera->ScreenPointToRay(p);
    const glm::vec3 origin(m[3]);
    // The third column is the node's local z axis in world space, which is normal to the plane its
    // rectangle lies in.
    const glm::vec3 normal = glm::normalize(glm::vec3(m[2]));
    const auto hit = Plane::FromPoint(normal, origin).Raycast(ray);
    if (!hit) {
        return std::nullopt;
    }
    return glm::vec2(glm::inverse(m) * glm::vec4(ray.GetPoint(*hit), 1.0f));
}

std::optional<glm::vec2> Canvas::ScreenToLocal(const Node& node, const glm::vec2& screenPoint) const
{
    return OutputToLocal(LocalToOutput(node), screenPoint);
}

void Canvas::Raycast(const glm::vec2& screenPoint, std::vector<Graphic*>& hits) const
{
    // The walk collects in draw order, so reversing puts the last drawn first. Hits already in the
    // vector stay ahead, untouched.
    const std::size_t before = hits.size();
    RaycastNode(GetNode(), screenPoint, hits, std::nullopt, glm::inverse(GetNode().WorldMatrix()));
    std::reverse(hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end());
}

void Canvas::RaycastNode(const Node& node, const glm::vec2& screenPoint, std::vector<Graphic*>& hits, std::optional<glm::vec4> clip,
                         const glm::mat4& canvasInverse) const
{
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (&node != &GetNode() && node.Get<Canvas>()) {
        return;
    }
    // Skips the children too, so a blocking group nested below does not bring them back.
    if (const AlphaGroup* group = node.Get<AlphaGroup>(); group && group->Enabled() && !group->blocksRaycasts) {
        return;
    }
    const glm::mat4 toOutput = mode == CanvasMode::WorldSpace ? node.WorldMatrix() : OutputFromCanvas() * canvasInverse * node.WorldMatrix();
    const RectTransform* rect = node.Get<RectTransform>();
    // Points on the edge count as inside. A miss rules out only this node's graphics; the walk
    // still goes on to the children.
    const bool inClip = !clip || (screenPoint.x >= clip->x && screenPoint.x <= clip->z && screenPoint.y >= clip->y && screenPoint.y <= clip->w);
    if (rect && inClip) {
        std::optional<glm::vec2> local;
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            auto* graphic = dynamic_cast<Graphic*>(&node.ComponentAt(i));
            if (!graphic || !graphic->Enabled() || !graphic->raycastTarget) {
                continue;
            }
            // Worked out at the first graphic that can be hit, then reused, so nodes without one
            // skip the matrix work.
            if (!local) {
                local = OutputToLocal(toOutput, screenPoint);
            }
            if (local && rect->Contains(*local)) {
                hits.push_back(graphic);
                // The graphics of a node share one rectangle, so a node adds at most one hit, its
                // first eligible graphic.
                break;
            }
        }
    }
    if (const RectMask* mask = node.Get<RectMask>(); mask && mask->Enabled() && rect && mode == CanvasMode::ScreenOverlay) {
        clip = Intersect(clip, OutputRect(toOutput, *rect));
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        RaycastNode(node.Child(i), screenPoint, hits, clip, canvasInverse);
    }
}

}  // namespace tuko::engine
