// What a tween moves: reading and writing its property by kind, its start and end values, and
// turning played time into eased progress.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tuko::engine {
namespace {

// Indexed by the numeric value of Kind, so the table has to follow the order in which Kind is
// declared, and a new kind needs an entry here.
int Components(std::uint8_t kindIndex)
{
    // Float, Vec2, Vec3, Vec4, Quat
    constexpr int counts[] = {1, 2, 3, 4, 4};
    return counts[kindIndex];
}

// Writes only the picked axes; the others keep whatever they are now.
glm::vec4 MergeAxes(const glm::vec4& current, const glm::vec4& value, std::uint8_t axes)
{
    // With axes 0b010, a current value of (1, 2, 3, 0) and a new one of (9, 9, 9, 0) merge to (1,
    // 9, 3, 0).
    glm::vec4 merged = current;
    for (int i = 0; i < 4; ++i) {
        if (axes & (1u << i)) {
            merged[i] = value[i];
        }
    }
    return merged;
}

// Relies on the declaration order of Property: LocalTurn and the Blend values come last, so one
// comparison covers them. A property with an absolute start has to be declared before LocalTurn.
bool IsBlendable(std::uint8_t property, std::uint8_t first)
{
    return property >= first;
}

}  // namespace

// Values are widened to a vec4 padded with zeros, so that start, end and easing need one piece of
// arithmetic for every size. Rotations go through ReadRotation instead and would yield zero here.
glm::vec4 Tweens::ReadVector(const TweenData& t) const
{
    switch (t.property) {
    case Property::LocalPosition: return glm::vec4(t.node->LocalPosition(), 0);
    case Property::Position: return glm::vec4(t.node->Position(), 0);
    case Property::LocalScale: return glm::vec4(t.node->LocalScale(), 0);
    case Property::Custom:
        switch (t.kind) {
        case Kind::Float: return glm::vec4(std::get<Accessor<float>>(t.accessors).get(), 0, 0, 0);
        case Kind::Vec2: return glm::vec4(std::get<Accessor<glm::vec2>>(t.accessors).get(), 0, 0);
        case Kind::Vec3: return glm::vec4(std::get<Accessor<glm::vec3>>(t.accessors).get(), 0);
        case Kind::Vec4: return std::get<Accessor<glm::vec4>>(t.accessors).get();
        case Kind::Quat: break;
        }
        break;
    default: break;
    }
    return glm::vec4(0.0f);
}

// Mirrors ReadVector and drops the padding again. std::get throws if the stored accessor does not
// match t.kind; To() sets both from the same T.
void Tweens::WriteVector(TweenData& t, const glm::vec4& value)
{
    switch (t.property) {
    case Property::LocalPosition: t.node->SetLocalPosition(glm::vec3(value)); break;
    case Property::Position: t.node->SetPosition(glm::vec3(value)); break;
    case Property::LocalScale: t.node->SetLocalScale(glm::vec3(value)); break;
    case Property::Custom:
        switch (t.kind) {
        case Kind::Float: std::get<Accessor<float>>(t.accessors).set(value.x); break;
        case Kind::Vec2: std::get<Accessor<glm::vec2>>(t.accessors).set(glm::vec2(value)); break;
        case Kind::Vec3: std::get<Accessor<glm::vec3>>(t.accessors).set(glm::vec3(value)); break;
        case Kind::Vec4: std::get<Accessor<glm::vec4>>(t.accessors).set(value); break;
        case Kind::Quat: break;
        }
        break;
    default: break;
    }
}

glm::quat Tweens::ReadRotation(const TweenData& t) const
{
    // Custom tweens have a null node, so they must be caught before the default, which serves
    // LocalRotation.
    switch (t.property) {
    case Property::Rotation: return t.node->Rotation();
    case Property::Custom: return std::get<Accessor<glm::quat>>(t.accessors).get();
    default: return t.node->LocalRotation();
    }
}

void Tweens::WriteRotation(TweenData& t, const glm::quat& value)
{
    switch (t.property) {
    case Property::Rotation: t.node->SetRotation(value); break;
    case Property::Custom: std::get<Accessor<glm::quat>>(t.accessors).set(value); break;
    default: t.node->SetLocalRotation(value); break;
    }
}

void Tweens::ApplyFrom(TweenData& t)
{
    // A silenced tween has a null node, so it has to leave before anything is written.
    if (IsBlendable(static_cast<std::uint8_t>(t.property), static_cast<std::uint8_t>(Property::LocalTurn)) || t.silenced) {
        return;  // offsets and turns have no absolute start to jump to
    }
    if (t.kind == Kind::Quat) {
        WriteRotation(t, t.fromQ);
        return;
    }
    // The mask of the components this kind really has: 0b0001 for Float, 0b0111 for Vec3. The
    // default axes of 0b1111 cover it either way, so an unmasked tween writes directly without
    // first reading the property.
    const std::uint8_t full = static_cast<std::uint8_t>((1u << Components(static_cast<std::uint8_t>(t.kind))) - 1);
    WriteVector(t, (t.axes & full) == full ? t.from : MergeAxes(ReadVector(t), t.from, t.axes));
}

void Tweens::Startup(TweenData& t)
{
    // Set even for a silenced tween, so that its start is not attempted again.
    t.started = true;
    t.offset = glm::vec4(0.0f);
    if (t.silenced) {
        return;
    }
    switch (t.property) {
    // ApplyProgress turns away from this fixed rotation on each render, so no end rotation is
    // needed.
    case Property::LocalTurn:
        t.startQ = t.node->LocalRotation();
        return;
    case Property::BlendLocalMove:
    case Property::BlendMove:
    case Property::BlendLocalScale:
    case Property::BlendLocalTurn:
        return;
    default: break;
    }
    if (t.kind == Kind::Quat) {
        t.startQ = t.hasFrom ? t.fromQ : ReadRotation(t);
        // The relative rotation is multiplied on the right, so it applies in the start rotation's
        // own frame.
        t.endQ = t.relative ? t.startQ * t.toQ : t.toQ;
        return;
    }
    t.start = t.hasFrom ? t.from : ReadVector(t);
    t.end = t.relative ? t.start + t.to : t.to;
}

float Tweens::Progress(const TweenData& t, double played, bool& finished) const
{
    double local = 1.0;
    long long loop = 0;
    finished = false;
    // Avoids dividing by zero: the tween finishes on its first render, at the end of its last
    // loop. With two Yoyo loops that is loop 1, which ends back at the start. An endless tween
    // counts as one loop here.
    if (t.duration <= 0.0f) {
        finished = true;
        loop = std::max(t.loops, 1) - 1;
    } else {
        const double d = t.duration;
        // Leaves local at 1. Without this case, a time exactly on the last loop's end would count
        // as the beginning of another loop and show the start value.
        if (t.loops > 0 && played >= d * t.loops) {
            finished = true;
            loop = t.loops - 1;
        } else {
            // For a duration of 0.5 and 1.3 seconds played, loop is 2 and local is (1.3 - 1.0) /
            // 0.5 = 0.6.
            loop = static_cast<long long>(std::floor(played / d));
            local = (played - static_cast<double>(loop) * d) / d;
        }
    }
    // Odd loops run backwards. Flipping before the ease makes the way back retrace the same eased
    // path: 0.25 into loop 1 is eased as 0.75.
    if (t.loopType == LoopType::Yoyo && (loop % 2) == 1) {
        local = 1.0 - local;
    }
    const float x = static_cast<float>(local);
    if (!t.useCurve) {
        return EvaluateEase(t.ease, x);
    }
    // Curves run over their own keys' time, as authored.
    const float end = t.curve.Keys().empty() ? 1.0f : t.curve.Keys().back().time;
    // On a curve whose last key is at time 2, progress 0.5 is evaluated at time 1.
    return t.curve.Evaluate(end > 0.0f ? x * end : x);
}

void Tweens::ApplyProgress(TweenData& t, float eased)
{
    if (t.silenced || !t.started) {
        return;
    }
    switch (t.property) {
    case Property::LocalTurn:
        // The angles are scaled before they become a rotation, so whole turns survive: a turn of
        // 540 passes through 270 at half progress, where a slerp would take the short way.
        t.node->SetLocalRotation(t.startQ * Node::EulerRotation(glm::vec3(t.to) * eased));
        return;
    case Property::BlendLocalMove:
    case Property::BlendMove:
    case Property::BlendLocalScale:
    case Property::BlendLocalTurn: {
        const glm::vec4 offset = t.to * eased;
        // Only the change since the last render is added. Moving by 2, with progress going from
        // 0.3 to 0.5, adds 1.0 - 0.6 = 0.4; progress returning to 0 takes back all that was added.
        const glm::vec3 delta = glm::vec3(offset - t.offset);
        if (t.property == Property::BlendLocalMove) {
            t.node->SetLocalPosition(t.node->LocalPosition() + delta);
        } else if (t.property == Property::BlendMove) {
            t.node->SetPosition(t.node->Position() + delta);
        } else if (t.property == Property::BlendLocalScale) {
            t.node->SetLocalScale(t.node->LocalScale() + delta);
        } else {
            // Rotations cannot be subtracted, so the step is the inverse of the old offset times
            // the new one. The result is normalized because it is read back on the next render and
            // rounding errors would build up.
            const glm::quat step = glm::inverse(Node::EulerRotation(glm::vec3(t.offset))) * Node::EulerRotation(glm::vec3(offset));
            t.node->SetLocalRotation(glm::normalize(t.node->LocalRotation() * step));
        }
        t.offset = offset;
        return;
    }
    default: break;
    }
    if (t.kind == Kind::Quat) {
        WriteRotation(t, glm::normalize(glm::slerp(t.startQ, t.endQ, eased)));
        return;
    }
    // Progress is not clamped: from 0 to 10, an eased value of 1.1 gives 11.
    const glm::vec4 value = t.start + (t.end - t.start) * eased;
    const std::uint8_t full = static_cast<std::uint8_t>((1u << Components(static_cast<std::uint8_t>(t.kind))) - 1);
    // Axes outside the mask are read afresh on each render, so another tween may drive them
    // meanwhile.
    WriteVector(t, (t.axes & full) == full ? value : MergeAxes(ReadVector(t), value, t.axes));
}

bool Tweens::Render(TweenData& t, double played)
{
    bool finished = false;
    const float eased = Progress(t, played, finished);
    // Stored before onUpdate runs, because CompleteTween uses it to find the current loop of an
    // endless tween.
    t.played = played;
    ApplyProgress(t, eased);
    if (t.onUpdate) {
        t.onUpdate();
    }
    // Reaching the end is only reported; AdvanceTween does the killing.
    return finished;
}

}  // namespace tuko::engine
