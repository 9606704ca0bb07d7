/*
 * Resolves a clip's curve paths to nodes once, then writes poses through the kept pointers, and
 * separately calls the clip's events for a played stretch of time. Sample does nothing until Bind
 * has run, and the clip and the bound nodes must outlive the binding's use, since it holds raw
 * pointers to both. Sample takes a time within the clip, while FireEventsForAdvance takes
 * unwrapped time, cuts it into loop passes and hands each one to FireClipEvents.
 */
#include "engine/anim/ClipBinding.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace tuko::engine {
namespace {

// The node's own convention: turn about z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    // In a quaternion product the rightmost factor acts first, so the z turn has to stand last
    // here.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

Node* Resolve(Node& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

}  // namespace

void ClipBinding::Bind(Node& root, const AnimationClip& clip)
{
    _clip = &clip;
    _transforms.clear();
    _floats.clear();
    for (const auto& c : clip.transformCurves) {
        Node* node = Resolve(root, c.path);
        if (!node) {
            continue;  // a clip may name parts a particular model lacks
        }
        // Curves for the same node share one entry, so Sample combines their axes and writes each
        // property of the node once.
        BoundTransform* bound = nullptr;
        for (auto& t : _transforms) {
            if (t.node == node) {
                bound = &t;
            }
        }
        if (!bound) {
            bound = &_transforms.emplace_back();
            bound->node = node;
            // Taken at bind time: binding again halfway through an animation makes the pose of
            // that moment the rest pose.
            bound->restEuler = node->LocalEulerAngles();
        }
        // Relies on the property order: 0 to 2 position, 3 to 5 rotation, 6 to 8 scale, each as x,
        // y, z. Index 4 is therefore rotation about y.
        const int index = static_cast<int>(c.property);
        bound->curves[static_cast<std::size_t>(index)] = &c.curve;
        bound->position |= index < 3;
        bound->rotation |= index >= 3 && index < 6;
        bound->scale |= index >= 6;
    }
    for (const auto& c : clip.floatCurves) {
        Node* node = Resolve(root, c.path);
        if (!node) {
            continue;
        }
        if (auto* target = node->Get<AnimatedFloatTarget>()) {
            // The running value starts from the curve at time 0, so a first blended sample mixes
            // from there and not from what the target holds.
            _floats.push_back({target, &c, c.curve.Evaluate(0.0f)});
        }
    }
}

void ClipBinding::Sample(float time, float weight)
{
    const bool blend = weight < 1.0f;
    for (BoundTransform& t : _transforms) {
        Node& node = *t.node;
        const auto& k = t.curves;
        if (t.position) {
            // Starting from the current position leaves axes without a curve alone. When blending,
            // 2 moving towards 6 at weight 0.25 gives 3.
            glm::vec3 p = node.LocalPosition();
            for (int a = 0; a < 3; ++a) {
                if (k[static_cast<std::size_t>(a)]) {
                    const float v = k[static_cast<std::size_t>(a)]->Evaluate(time);
                    p[a] = blend ? p[a] + (v - p[a]) * weight : v;
                }
            }
            node.SetLocalPosition(p);
        }
        if (t.rotation) {
            // Unlike position and scale, axes without a curve come from the rest angles, because
            // the node's whole rotation is replaced or slerped as one quaternion.
            glm::vec3 e = t.restEuler;
            for (int a = 0; a < 3; ++a) {
                if (k[static_cast<std::size_t>(3 + a)]) {
                    e[a] = k[static_cast<std::size_t>(3 + a)]->Evaluate(time);
                }
            }
            const glm::quat q = EulerToQuat(e);
            node.SetLocalRotation(blend ? glm::slerp(node.LocalRotation(), q, weight) : q);
        }
        if (t.scale) {
            glm::vec3 s = node.LocalScale();
            for (int a = 0; a < 3; ++a) {
                if (k[static_cast<std::size_t>(6 + a)]) {
                    const float v = k[static_cast<std::size_t>(6 + a)]->Evaluate(time);
                    s[a] = blend ? s[a] + (v - s[a]) * weight : v;
                }
            }
            node.SetLocalScale(s);
        }
    }
    for (BoundFloat& f : _floats) {
        const float v = f.curve->curve.Evaluate(time);
        f.last = blend ? f.last + (v - f.last) * weight : v;
        f.target->SetAnimatedFloat(f.curve->property, f.last);
    }
}

void FireClipEvents(const AnimationClip& clip, float from, float to, bool includeFrom, Node& node)
{
    if (clip.events.empty()) {
        return;
    }
    for (const AnimationEvent& event : clip.events) {
        const bool after = includeFrom ? event.time >= from : event.time > from;
        if (!after || event.time > to) {
            continue;
        }
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(&node.ComponentAt(i))) {
                // Checked for each event, so a receiver disabled by one event misses the following
                // ones.
                if (node.ComponentAt(i).IsActiveAndEnabled()) {
                    receiver->OnAnimationEvent(event);
                }
            }
        }
    }
}

void FireEventsForAdvance(const AnimationClip& clip, bool loop, double from, double to, bool freshStart, Node& node)
{
    if (clip.events.empty() || to < from) {
        return;
    }
    const double length = clip.Length();
    if (!loop || length <= 0.0) {
        // Both ends are clamped to the length, so once play has reached the end, start equals end
        // and the last events are not repeated. A fresh start still gets through with an empty
        // stretch, which fires events at exactly that time.
        const float end = static_cast<float>(std::min(to, std::max(length, 0.0)));
        const float start = static_cast<float>(std::min(from, std::max(length, 0.0)));
        if (freshStart || end > start) {
            FireClipEvents(clip, start, end, freshStart, node);
        }
        return;
    }
    const auto firstCycle = static_cast<long long>(std::floor(from / length));
    // With length 2, going from 1.5 to 4.5 covers cycles 0 to 2 and plays (1.5, 2], [0, 2] and [0,
    // 0.5]. Landing exactly on 2 also enters cycle 1, with the single point 0.
    const auto lastCycle = static_cast<long long>(std::floor(to / length));
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        const double base = static_cast<double>(cycle) * length;
        const double localFrom = std::max(from - base, 0.0);
        const double localTo = std::min(to - base, length);
        // Crossing into a cycle passes its time 0; a stretch that merely starts on a cycle
        // boundary heard those events at the end of the previous advance.
        const bool includeStart = cycle > firstCycle || freshStart;
        if (localTo < localFrom || (localTo == localFrom && !includeStart)) {
            continue;
        }
        FireClipEvents(clip, static_cast<float>(localFrom), static_cast<float>(localTo), includeStart, node);
    }
}

}  // namespace tuko::engine
