// Tweens on a node's position, rotation and scale, and the shorthands that find a node's Tweens.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

// Node tweens are all created by one path: a free function finds the scene's Tweens, the member of
// the same name picks a kind and property, and NodeTween asks NewTween for a slot and fills it in.
// Nothing here moves the node; the calls only store a goal, a duration and an axis mask, and
// return a handle for chaining further settings. Vector goals travel in the vec4, while quaternion
// goals are written to toQ right after the slot exists. Bits 0, 1 and 2 of the mask stand for x, y
// and z.
TweenHandle Tweens::NodeTween(Node& node, Kind kind, Property property, const glm::vec4& to, float duration, std::uint8_t axes)
{
    TweenHandle handle = NewTween(kind, property, &node);
    TweenData& t = _tweens[handle._slot];
    t.to = to;
    t.axes = axes;
    // A negative duration counts as zero, so -0.5 is stored as 0 and Span can never subtract time
    // from a sequence.
    t.duration = std::max(duration, 0.0f);
    return handle;
}

TweenHandle Tweens::MoveLocal(Node& node, const glm::vec3& to, float duration, std::uint8_t axes)
{
    return NodeTween(node, Kind::Vec3, Property::LocalPosition, glm::vec4(to, 0), duration, axes);
}

TweenHandle Tweens::Move(Node& node, const glm::vec3& worldTo, float duration, std::uint8_t axes)
{
    return NodeTween(node, Kind::Vec3, Property::Position, glm::vec4(worldTo, 0), duration, axes);
}

TweenHandle Tweens::RotateLocal(Node& node, const glm::quat& to, float duration)
{
    // The vec4 is only a filler here, because a quaternion's goal lives in toQ. The slot can be
    // indexed without a generation check since NodeTween has just created it.
    TweenHandle handle = NodeTween(node, Kind::Quat, Property::LocalRotation, glm::vec4(0), duration, 0b1111);
    _tweens[handle._slot].toQ = to;
    return handle;
}

TweenHandle Tweens::Rotate(Node& node, const glm::quat& worldTo, float duration)
{
    TweenHandle handle = NodeTween(node, Kind::Quat, Property::Rotation, glm::vec4(0), duration, 0b1111);
    _tweens[handle._slot].toQ = worldTo;
    return handle;
}

TweenHandle Tweens::TurnLocal(Node& node, const glm::vec3& degrees, float duration)
{
    // The angles stay in degrees instead of becoming a quaternion, which would lose whole turns:
    // 720 about y remains 720 here, while as a quaternion it would equal no turn at all.
    return NodeTween(node, Kind::Vec3, Property::LocalTurn, glm::vec4(degrees, 0), duration, 0b111);
}

TweenHandle Tweens::ScaleLocal(Node& node, const glm::vec3& to, float duration, std::uint8_t axes)
{
    return NodeTween(node, Kind::Vec3, Property::LocalScale, glm::vec4(to, 0), duration, axes);
}

TweenHandle Tweens::BlendableMoveLocalBy(Node& node, const glm::vec3& by, float duration)
{
    // The vec4 holds an amount to add, not a place to reach; the Blend properties mark that
    // difference, and all three axes take part.
    return NodeTween(node, Kind::Vec3, Property::BlendLocalMove, glm::vec4(by, 0), duration, 0b111);
}

TweenHandle Tweens::BlendableMoveBy(Node& node, const glm::vec3& worldBy, float duration)
{
    return NodeTween(node, Kind::Vec3, Property::BlendMove, glm::vec4(worldBy, 0), duration, 0b111);
}

TweenHandle Tweens::BlendableScaleBy(Node& node, const glm::vec3& by, float duration)
{
    return NodeTween(node, Kind::Vec3, Property::BlendLocalScale, glm::vec4(by, 0), duration, 0b111);
}

TweenHandle Tweens::BlendableTurnLocalBy(Node& node, const glm::vec3& degrees, float duration)
{
    return NodeTween(node, Kind::Vec3, Property::BlendLocalTurn, glm::vec4(degrees, 0), duration, 0b111);
}

// --- shorthands ---

Tweens& TweensOf(const Node& node) { return node.GetScene().Service<Tweens>(); }

TweenHandle MoveLocal(Node& node, const glm::vec3& to, float duration) { return TweensOf(node).MoveLocal(node, to, duration); }
// The mask 0b001 picks x alone, so the zeros given for y and z are fillers and not goals. The Y
// and Z variants shift the bit to 0b010 and 0b100.
TweenHandle MoveLocalX(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {to, 0, 0}, duration, 0b001); }
TweenHandle MoveLocalY(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {0, to, 0}, duration, 0b010); }
TweenHandle MoveLocalZ(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {0, 0, to}, duration, 0b100); }
TweenHandle Move(Node& node, const glm::vec3& worldTo, float duration) { return TweensOf(node).Move(node, worldTo, duration); }
TweenHandle RotateLocal(Node& node, const glm::quat& to, float duration) { return TweensOf(node).RotateLocal(node, to, duration); }
TweenHandle RotateLocalEuler(Node& node, const glm::vec3& degrees, float duration)
{
    // The angles become a quaternion before the tween exists, so a full 360 has no turn left in
    // it; TurnLocal is the call for that.
    return TweensOf(node).RotateLocal(node, Node::EulerRotation(degrees), duration);
}
TweenHandle Rotate(Node& node, const glm::quat& worldTo, float duration) { return TweensOf(node).Rotate(node, worldTo, duration); }
TweenHandle TurnLocal(Node& node, const glm::vec3& degrees, float duration) { return TweensOf(node).TurnLocal(node, degrees, duration); }
TweenHandle ScaleLocal(Node& node, const glm::vec3& to, float duration) { return TweensOf(node).ScaleLocal(node, to, duration); }
// One factor is spread over the three axes, so 2 becomes (2, 2, 2).
TweenHandle ScaleLocal(Node& node, float uniform, float duration) { return TweensOf(node).ScaleLocal(node, glm::vec3(uniform), duration); }
TweenHandle ScaleLocalX(Node& node, float to, float duration) { return TweensOf(node).ScaleLocal(node, {to, 0, 0}, duration, 0b001); }
TweenHandle ScaleLocalY(Node& node, float to, float duration) { return TweensOf(node).ScaleLocal(node, {0, to, 0}, duration, 0b010); }
TweenHandle ScaleLocalZ(Node& node, float to, float duration) { return TweensOf(node).ScaleLocal(node, {0, 0, to}, duration, 0b100); }
TweenHandle BlendableMoveLocalBy(Node& node, const glm::vec3& by, float duration)
{
    return TweensOf(node).BlendableMoveLocalBy(node, by, duration);
}
TweenHandle BlendableMoveBy(Node& node, const glm::vec3& worldBy, float duration)
{
    return TweensOf(node).BlendableMoveBy(node, worldBy, duration);
}
TweenHandle BlendableScaleBy(Node& node, const glm::vec3& by, float duration) { return TweensOf(node).BlendableScaleBy(node, by, duration); }
TweenHandle BlendableTurnLocalBy(Node& node, const glm::vec3& degrees, float duration)
{
    return TweensOf(node).BlendableTurnLocalBy(node, degrees, duration);
}
// A new sequence has no target, so SetLink fills in both the link and the target with this node.
TweenSequence NewSequence(Node& node) { return TweensOf(node).NewSequence().SetLink(node); }
// The node's address is the key, the same pointer SetLink stores as a target when none was set. A
// tween given another target through SetTarget no longer carries this key.
int KillTweensOf(const Node& node, bool complete) { return TweensOf(node).Kill(&node, complete); }
bool IsTweening(const Node& node) { return TweensOf(node).IsTweening(&node); }

}  // namespace tuko::engine
