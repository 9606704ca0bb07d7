/*
 * Turns anchors, pivot and size into a local position for the node, and reads that position back.
 * Size and ReferencePoint work from the parent's rectangle on each call, while the pose is cached:
 * _written is the local position last seen or set, _reference the anchor point it was based on,
 * and _anchored the difference. Reads and writes of the pose go through SyncFromNode first, so a
 * node moved from elsewhere is taken in before the cache is used. Changing an anchor or the pivot
 * moves nothing until ApplyToNode or a position setter runs.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/scene/Node.h"

namespace tuko::engine {

RectTransform* RectTransform::ParentRect() const
{
    const Node* parent = GetNode().Parent();
    return parent ? parent->Get<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::Size() const
{
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

glm::vec2 RectTransform::ReferencePoint() const
{
    const RectTransform* parent = ParentRect();
    if (!parent) {
        return glm::vec2(0.0f);
    }
    const glm::vec2 parentSize = parent->Size();
    const glm::vec2 parentMin = -parent->pivot * parentSize;
    const glm::vec2 aMin = parentMin + anchorMin * parentSize;
    const glm::vec2 aMax = parentMin + anchorMax * parentSize;
    // The pivot picks a point between the anchors: in a parent 200 wide with pivot 0.5, anchors at
    // 0.25 and 0.75 lie at -50 and 50, so pivot 0 gives -50 and pivot 1 gives 50.
    return aMin + (aMax - aMin) * pivot;
}

void RectTransform::OnCreate()
{
    // A new rectangle sits on its anchors; the node's depth is kept.
    const glm::vec3 local = GetNode().LocalPosition();
    _anchored = glm::vec3(0.0f, 0.0f, local.z);
    _reference = glm::vec2(local);
    _written = local;
}

void RectTransform::SyncFromNode() const
{
    const glm::vec3 local = GetNode().LocalPosition();
    if (local != _written) {
        // The stored reference is used, not a fresh one, because the node was placed against the
        // old anchors. A fresh one would count a parent's resize as part of the move.
        _anchored = local - glm::vec3(_reference, 0.0f);
        _written = local;
    }
}

glm::vec3 RectTransform::AnchoredPosition3D() const
{
    SyncFromNode();
    return _anchored;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position)
{
    SetAnchoredPosition3D({position, AnchoredPosition3D().z});
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& position)
{
    SyncFromNode();
    _anchored = position;
    _reference = ReferencePoint();
    const glm::vec3 target = glm::vec3(_reference, 0.0f) + _anchored;
    if (target != _written || GetNode().LocalPosition() != target) {
        _written = target;
        GetNode().SetLocalPosition(_written);
    }
}

void RectTransform::ApplyToNode()
{
    SyncFromNode();
    const glm::vec2 reference = ReferencePoint();
    if (reference != _reference || GetNode().LocalPosition() != glm::vec3(reference, 0.0f) + _anchored) {
        _reference = reference;
        _written = glm::vec3(_reference, 0.0f) + _anchored;
        GetNode().SetLocalPosition(_written);
    }
}

bool RectTransform::Contains(const glm::vec2& local) const
{
    const glm::vec2 mn = RectMin();
    const glm::vec2 mx = RectMax();
    return local.x >= mn.x && local.x <= mx.x && local.y >= mn.y && local.y <= mx.y;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[axis] : 0.0f;
    // Solves Size() for sizeDelta, so the anchors stay as they are.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

void RectTransform::Stretch(const glm::vec4& insets)
{
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = {-(insets.x + insets.y), -(insets.z + insets.w)};
    // Insets of 10 left and 30 right in a parent 200 wide give a sizeDelta.x of -40, a width of
    // 160 and an x of -10, so the edges lie at -90 and 70 from the parent's centre. The y term is
    // the other way round because y points up.
    SetAnchoredPosition({(insets.x - insets.y) * 0.5f, (insets.w - insets.z) * 0.5f});
}

}  // namespace tuko::engine
