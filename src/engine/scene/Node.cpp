/*
 * Keeps the scene tree's links, poses and active flags consistent as nodes move, turn on and off,
 * or gain components. Local pose is the stored truth; the world matrix is a lazy cache that
 * setters mark dirty down the tree and readers rebuild up through the parents. World setters
 * convert into the parent's space and then go through the local setters. Each node is owned by its
 * parent's child list, or by the scene's root list, and both are reached through SiblingsOf.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// The rightmost factor acts on a vector first. QuatToEuler inverts exactly this order, so the two
// must change together.
glm::quat EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float degrees)
{
    // fmod keeps the sign of its input: -450 gives -90, which the next step turns into 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Adding 360 to a tiny negative such as -0.000001 rounds to 360 in float, so that case returns
    // 0 to keep the result below 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Inverse of EulerToQuat: R = Ry * Rx * Rz, so R(1,2) = -sin x.
glm::vec3 QuatToEuler(const glm::quat& q)
{
    const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
    // Rounding can push the matrix entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Within about a quarter of a degree of vertical, cos x is so small that the atan2 arguments
    // for y and z lose their meaning.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; put it all in y.
        z = 0.0f;
        y = sinX > 0 ? std::atan2(m[1][0], m[0][0]) : std::atan2(-m[1][0], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace

Node::Node(Scene& scene, std::string name, std::uint64_t id) : _scene(&scene), _name(std::move(name)), _id(id) {}

Node::~Node() = default;

void Node::SetLayerRecursively(int layer)
{
    _layer = layer;
    for (auto& child : _children) {
        child->SetLayerRecursively(layer);
    }
}

// An empty path returns this node. At each level the first child with a matching name is taken and
// there is no backtracking: if two children are called A and only the second holds B, "A/B"
// returns null.
Node* Node::Find(std::string_view path) const
{
    const Node* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

// The walk starts at the parent, so a node is not its own descendant.
bool Node::IsDescendantOf(const Node& ancestor) const
{
    for (const Node* node = _parent; node; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// The returned pointer is the sole owner, so dropping it destroys the node and its subtree.
// _parent is left unchanged, and the node must still be in the list that _parent selects.
std::unique_ptr<Node> Node::DetachFromParent()
{
    auto& siblings = _scene->SiblingsOf(_parent);
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldPose)
{
    // Moving a node under itself or its own descendant would form a cycle cut off from the roots.
    // Naming the current parent changes nothing, not even the sibling order.
    if (parent == _parent || parent == this || (parent && parent->IsDescendantOf(*this))) {
        return;
    }
    // The world pose is read before the move, since these getters follow _parent and would
    // otherwise answer for the new parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    std::unique_ptr<Node> self = DetachFromParent();
    _parent = parent;
    _scene->SiblingsOf(parent).push_back(std::move(self));

    if (keepWorldPose) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            _localScale = worldScale / parent->LossyScale();
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    MarkWorldDirty();
    UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
}

std::size_t Node::SiblingIndex() const
{
    const auto& siblings = _scene->SiblingsOf(_parent);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void Node::SetSiblingIndex(std::size_t index)
{
    auto& siblings = _scene->SiblingsOf(_parent);
    const std::size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    // The nodes in between shift by one and keep their order. In A B C D, moving A to index 2
    // gives B C A D, and moving D to index 1 gives A D B C.
    if (from < index) {
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + index + 1);
    } else if (from > index) {
        std::rotate(siblings.begin() + index, siblings.begin() + from, siblings.begin() + from + 1);
    }
}

void Node::SetAsLastSibling() { SetSiblingIndex(_scene->SiblingsOf(_parent).size() - 1); }

void Node::SetActive(bool active)
{
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive)
{
    const bool active = parentActive && _activeSelf;
    // Descendants depend only on this combined flag, so if it is unchanged the whole subtree is
    // already right. Switching on a node under an inactive parent therefore stops here.
    if (active == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = active;
    // Indexing with a fresh size check keeps the loop valid if a callback adds components and the
    // vector reallocates.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->RefreshEnabledState();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->UpdateActiveInHierarchy(active);
    }
}

void Node::SetLocalPosition(const glm::vec3& position)
{
    _localPosition = position;
    MarkWorldDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation)
{
    _localRotation = rotation;
    MarkWorldDirty();
}

void Node::SetLocalScale(const glm::vec3& scale)
{
    _localScale = scale;
    MarkWorldDirty();
}

glm::quat Node::EulerRotation(const glm::vec3& degrees) { return EulerToQuat(degrees); }

glm::vec3 Node::LocalEulerAngles() const { return QuatToEuler(_localRotation); }

void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Node::MarkWorldDirty()
{
    // A dirty node's descendants are always dirty too: cleaning one cleans its ancestors.
    if (_worldDirty) {
        return;
    }
    _worldDirty = true;
    for (auto& child : _children) {
        child->MarkWorldDirty();
    }
}

const glm::mat4& Node::WorldMatrix() const
{
    if (_worldDirty) {
        // Scaling the rotation's columns yields rotation times scale, so a point is scaled first,
        // then rotated, then moved. The parent's call below refreshes every dirty ancestor before
        // this node is marked clean.
        glm::mat4 local = glm::mat4_cast(_localRotation);
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = glm::vec4(_localPosition, 1.0f);
        _worldMatrix = _parent ? _parent->WorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _worldMatrix;
}

void Node::SetPosition(const glm::vec3& position)
{
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Node::Rotation() const
{
    // Composed from the quaternions rather than taken from the world matrix, whose columns also
    // carry scale.
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Node::SetRotation(const glm::quat& rotation)
{
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // stops rounding errors from building up over repeated calls.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation) : rotation);
}

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }

void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Node::LossyScale() const
{
    // A per-axis product, which cannot express the shear that a rotated child gets under a
    // non-uniformly scaled parent.
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

Component& Node::Attach(std::unique_ptr<Component> component)
{
    // The reference is to the heap object, so it survives the move below and any growth of
    // _components. The node link and the list entry are both in place before OnCreate, which can
    // then reach its node and find itself there.
    Component& added = *component;
    added._node = this;
    _components.push_back(std::move(component));
    added.OnCreate();
    added.RefreshEnabledState();
    return added;
}

}  // namespace tuko::engine
