#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

int Components(std::uint8_t kindIndex)
{
    // Float, Vec2, Vec3, Vec4, Quat
    constexpr int counts[] = {1, 2, 3, 4, 4};
    return counts[kindIndex];
}

// Calls a stored callback without letting the call overwrite or free it mid-flight; puts it
// back afterwards unless it was replaced or its owner died.
template <class StillThere>
void InvokeKept(std::function<void()>& slot, StillThere stillThere)
{
    if (!slot) {
        return;
    }
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
    if (stillThere() && !slot) {
        slot = std::move(call);
    }
}

void InvokeOnce(std::function<void()>& slot)
{
    if (slot) {
        std::function<void()> call = std::move(slot);
        slot = nullptr;
        call();
    }
}

}  // namespace

// --- handles ---

bool TweenHandle::IsActive() const { return _owner && _owner->Find(_slot, _generation); }

bool TweenHandle::IsPlaying() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    if (!t || t->paused) {
        return false;
    }
    if (t->nested) {
        const auto& s = _owner->_sequences[t->sequence];
        return s.state == Tweens::State::Active && !s.paused;
    }
    return true;
}

void TweenHandle::Kill(bool complete) const
{
    auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    if (!t || t->nested) {
        return;
    }
    if (complete) {
        _owner->CompleteTween(_slot);
    } else {
        _owner->KillTween(_slot);
    }
}

void TweenHandle::Pause() const
{
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr; t && !t->nested) {
        t->paused = true;
    }
}

void TweenHandle::Play() const
{
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr; t && !t->nested) {
        t->paused = false;
    }
}

#define TUKO_TWEEN_SETTER(body)                                             \
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr) {    \
        body;                                                               \
    }                                                                       \
    return *this

TweenHandle TweenHandle::SetDelay(float seconds) const { TUKO_TWEEN_SETTER(t->delay = std::max(seconds, 0.0f)); }
TweenHandle TweenHandle::SetEase(Ease ease) const { TUKO_TWEEN_SETTER(t->ease = ease; t->useCurve = false); }
TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const { TUKO_TWEEN_SETTER(t->curve = curve; t->useCurve = true); }
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const
{
    TUKO_TWEEN_SETTER(t->loops = loops < 0 ? -1 : std::max(loops, 1); t->loopType = type; if (t->nested) t->loops = std::max(t->loops, 1));
}
TweenHandle TweenHandle::SetRelative(bool relative) const { TUKO_TWEEN_SETTER(t->relative = relative); }
TweenHandle TweenHandle::SetTarget(const void* target) const { TUKO_TWEEN_SETTER(t->target = target); }
TweenHandle TweenHandle::SetLink(const Node& node) const
{
    TUKO_TWEEN_SETTER(_owner->CountLink(t->link, -1); t->link = node.Id(); _owner->CountLink(t->link, 1);
                      if (!t->target) t->target = &node);
}
TweenHandle TweenHandle::SetUnscaled(bool unscaled) const { TUKO_TWEEN_SETTER(t->unscaled = unscaled); }
TweenHandle TweenHandle::OnStart(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onStart = std::move(callback)); }
TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onUpdate = std::move(callback)); }
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onComplete = std::move(callback)); }

TweenHandle TweenHandle::FromValue(const glm::vec4& value) const
{
    TUKO_TWEEN_SETTER(t->from = value; t->hasFrom = true; _owner->ApplyFrom(*t));
}

TweenHandle TweenHandle::From(const glm::quat& value) const
{
    TUKO_TWEEN_SETTER(t->fromQ = value; t->hasFrom = true; _owner->ApplyFrom(*t));
}

#undef TUKO_TWEEN_SETTER

float TweenHandle::Duration() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? t->duration : 0.0f;
}

float TweenHandle::Delay() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? t->delay : 0.0f;
}

float TweenHandle::Elapsed() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? static_cast<float>(t->played) : 0.0f;
}

const void* TweenHandle::Target() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? t->target : nullptr;
}

// --- sequence handle ---

#define TUKO_SEQUENCE_SETTER(body)                                                  \
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {    \
        body;                                                                       \
    }                                                                               \
    return *this

TweenSequence TweenSequence::Append(TweenHandle tween) const
{
    TUKO_SEQUENCE_SETTER(if (_owner->Nest(*s, _slot, tween, s->duration)) s->lastTweenAt = s->children.back().at);
}
TweenSequence TweenSequence::Join(TweenHandle tween) const { TUKO_SEQUENCE_SETTER(_owner->Nest(*s, _slot, tween, s->lastTweenAt)); }
TweenSequence TweenSequence::Insert(float atSeconds, TweenHandle tween) const
{
    TUKO_SEQUENCE_SETTER(const double at = std::max(atSeconds, 0.0f); if (_owner->Nest(*s, _slot, tween, at)) s->lastTweenAt = at);
}
TweenSequence TweenSequence::AppendInterval(float seconds) const { TUKO_SEQUENCE_SETTER(s->duration += std::max(seconds, 0.0f)); }
TweenSequence TweenSequence::AppendCallback(std::function<void()> callback) const
{
    TUKO_SEQUENCE_SETTER(Tweens::Child c; c.at = s->duration; c.callback = std::move(callback); s->children.push_back(std::move(c)));
}
TweenSequence TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) const
{
    TUKO_SEQUENCE_SETTER(Tweens::Child c; c.at = std::max(atSeconds, 0.0f); c.callback = std::move(callback);
                         s->duration = std::max(s->duration, c.at); s->children.push_back(std::move(c)));
}
TweenSequence TweenSequence::SetDelay(float seconds) const { TUKO_SEQUENCE_SETTER(s->delay = std::max(seconds, 0.0f)); }
TweenSequence TweenSequence::SetLoops(int loops) const { TUKO_SEQUENCE_SETTER(s->loops = loops < 0 ? -1 : std::max(loops, 1)); }
TweenSequence TweenSequence::SetTarget(const void* target) const { TUKO_SEQUENCE_SETTER(s->target = target); }
TweenSequence TweenSequence::SetLink(const Node& node) const
{
    TUKO_SEQUENCE_SETTER(_owner->CountLink(s->link, -1); s->link = node.Id(); _owner->CountLink(s->link, 1);
                         if (!s->target) s->target = &node);
}
TweenSequence TweenSequence::SetUnscaled(bool unscaled) const { TUKO_SEQUENCE_SETTER(s->unscaled = unscaled); }
TweenSequence TweenSequence::OnStart(std::function<void()> callback) const { TUKO_SEQUENCE_SETTER(s->onStart = std::move(callback)); }
TweenSequence TweenSequence::OnComplete(std::function<void()> callback) const { TUKO_SEQUENCE_SETTER(s->onComplete = std::move(callback)); }

#undef TUKO_SEQUENCE_SETTER

bool TweenSequence::IsActive() const { return _owner && _owner->FindSequence(_slot, _generation); }

bool TweenSequence::IsPlaying() const
{
    const auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr;
    return s && !s->paused;
}

void TweenSequence::Kill(bool complete) const
{
    if (!IsActive()) {
        return;
    }
    if (complete) {
        _owner->CompleteSequence(_slot);
    } else {
        _owner->KillSequence(_slot);
    }
}

void TweenSequence::Pause() const
{
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {
        s->paused = true;
    }
}

void TweenSequence::Play() const
{
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {
        s->paused = false;
    }
}

float TweenSequence::Duration() const
{
    const auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr;
    return s ? static_cast<float>(s->duration) : 0.0f;
}

// --- the service ---

Tweens::Busy::Busy(Tweens& tweens) : owner(tweens) { ++owner._busy; }

Tweens::Busy::~Busy()
{
    if (--owner._busy == 0) {
        owner.ReleaseDead();
    }
}

Tweens::Tweens(Scene& scene) : _scene(scene), _loop(scene.Loop())
{
    SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
    _hook = _loop.AddHook(FramePhase::LateUpdate, [this](float dt) { Update(dt, _loop.GetClock().UnscaledDeltaTime()); });
    _nodeDestroying = _scene.NodeDestroying.Subscribe([this](Node& node) { OnNodeDestroying(node); });
}

Tweens::~Tweens() = default;

void Tweens::SetCapacity(std::size_t tweens, std::size_t sequences)
{
    _tweenCapacity = std::max(tweens, _tweenCapacity);
    _sequenceCapacity = std::max(sequences, _sequenceCapacity);
    std::vector<std::uint32_t> added;
    while (_tweens.size() < _tweenCapacity) {
        added.push_back(static_cast<std::uint32_t>(_tweens.size()));
        _tweens.emplace_back();
    }
    _freeTweens.insert(_freeTweens.begin(), added.rbegin(), added.rend());  // lowest slots first
    added.clear();
    while (_sequences.size() < _sequenceCapacity) {
        added.push_back(static_cast<std::uint32_t>(_sequences.size()));
        _sequences.emplace_back().children.reserve(8);
    }
    _freeSequences.insert(_freeSequences.begin(), added.rbegin(), added.rend());
    _freeTweens.reserve(_tweens.size());
    _freeSequences.reserve(_sequences.size());
    _runningTweens.reserve(_tweens.size());
    _runningSequences.reserve(_sequences.size());
    _deadTweens.reserve(_tweens.size());
    _deadSequences.reserve(_sequences.size());
}

Tweens::TweenData* Tweens::Find(std::uint32_t slot, std::uint32_t generation)
{
    if (slot >= _tweens.size()) {
        return nullptr;
    }
    TweenData& t = _tweens[slot];
    return t.state == State::Active && t.generation == generation ? &t : nullptr;
}

const Tweens::TweenData* Tweens::Find(std::uint32_t slot, std::uint32_t generation) const
{
    return const_cast<Tweens*>(this)->Find(slot, generation);
}

Tweens::SequenceData* Tweens::FindSequence(std::uint32_t slot, std::uint32_t generation)
{
    if (slot >= _sequences.size()) {
        return nullptr;
    }
    SequenceData& s = _sequences[slot];
    return s.state == State::Active && s.generation == generation ? &s : nullptr;
}

const Tweens::SequenceData* Tweens::FindSequence(std::uint32_t slot, std::uint32_t generation) const
{
    return const_cast<Tweens*>(this)->FindSequence(slot, generation);
}

void Tweens::CountLink(std::uint64_t link, int change)
{
    if (link != 0) {
        auto& bucket = _linkBuckets[link % _linkBuckets.size()];
        bucket = static_cast<std::uint16_t>(bucket + change);
    }
}

TweenHandle Tweens::NewTween(Kind kind, Property property, Node* node)
{
    std::uint32_t slot;
    if (_freeTweens.empty()) {
        if (!_warnedTweens) {
            _warnedTweens = true;
            log::Warning("more than " + std::to_string(_tweenCapacity) +
                         " tweens at once; the tween pool grows (raise the capacity at start)");
        }
        slot = static_cast<std::uint32_t>(_tweens.size());
        _tweens.emplace_back();
    } else {
        slot = _freeTweens.back();
        _freeTweens.pop_back();
    }
    TweenData& t = _tweens[slot];
    const std::uint32_t generation = t.generation;
    t = TweenData{};
    t.generation = generation;
    t.state = State::Active;
    t.kind = kind;
    t.property = property;
    t.ease = _defaultEase;
    if (node) {
        t.node = node;
        t.target = node;
        t.link = node->Id();
        CountLink(t.link, 1);
    }
    _runningTweens.push_back({slot, generation});
    ++_activeTweenCount;
    return TweenHandle(this, slot, generation);
}

TweenHandle Tweens::NodeTween(Node& node, Kind kind, Property property, const glm::vec4& to, float duration, std::uint8_t axes)
{
    TweenHandle handle = NewTween(kind, property, &node);
    TweenData& t = _tweens[handle._slot];
    t.to = to;
    t.axes = axes;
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
    return NodeTween(node, Kind::Vec3, Property::LocalTurn, glm::vec4(degrees, 0), duration, 0b111);
}

TweenHandle Tweens::ScaleLocal(Node& node, const glm::vec3& to, float duration, std::uint8_t axes)
{
    return NodeTween(node, Kind::Vec3, Property::LocalScale, glm::vec4(to, 0), duration, axes);
}

TweenHandle Tweens::BlendableMoveLocalBy(Node& node, const glm::vec3& by, float duration)
{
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

TweenSequence Tweens::NewSequence()
{
    std::uint32_t slot;
    if (_freeSequences.empty()) {
        if (!_warnedSequences) {
            _warnedSequences = true;
            log::Warning("more than " + std::to_string(_sequenceCapacity) +
                         " tween sequences at once; the sequence pool grows (raise the capacity at start)");
        }
        slot = static_cast<std::uint32_t>(_sequences.size());
        _sequences.emplace_back().children.reserve(8);
    } else {
        slot = _freeSequences.back();
        _freeSequences.pop_back();
    }
    SequenceData& s = _sequences[slot];
    s.state = State::Active;
    s.paused = false;
    s.unscaled = false;
    s.started = false;
    s.loops = 1;
    s.loop = 0;
    s.delay = 0.0f;
    s.elapsed = 0.0;
    s.duration = 0.0;
    s.lastTweenAt = 0.0;
    s.target = nullptr;
    s.link = 0;
    s.children.clear();  // keeps its capacity
    _runningSequences.push_back({slot, s.generation});
    ++_activeSequenceCount;
    return TweenSequence(this, slot, s.generation);
}

double Tweens::Span(const TweenData& t) const
{
    return static_cast<double>(t.delay) + static_cast<double>(t.duration) * std::max(t.loops, 1);
}

bool Tweens::Nest(SequenceData& s, std::uint32_t sequenceSlot, TweenHandle tween, double at)
{
    TweenData* t = tween._owner == this ? Find(tween._slot, tween._generation) : nullptr;
    if (!t || t->nested) {
        return false;
    }
    t->nested = true;
    t->sequence = sequenceSlot;
    t->elapsed = 0.0;
    t->loops = std::max(t->loops, 1);  // an endless tween cannot end a timeline
    Child c;
    c.isTween = true;
    c.tween = tween._slot;
    c.at = at;
    c.span = Span(*t);
    s.duration = std::max(s.duration, at + c.span);
    s.children.push_back(std::move(c));
    return true;
}

// --- values ---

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

// Writes only the picked axes; the others keep whatever they are now.
static glm::vec4 MergeAxes(const glm::vec4& current, const glm::vec4& value, std::uint8_t axes)
{
    glm::vec4 merged = current;
    for (int i = 0; i < 4; ++i) {
        if (axes & (1u << i)) {
            merged[i] = value[i];
        }
    }
    return merged;
}

static bool IsBlendable(std::uint8_t property, std::uint8_t first)
{
    return property >= first;
}

void Tweens::ApplyFrom(TweenData& t)
{
    if (IsBlendable(static_cast<std::uint8_t>(t.property), static_cast<std::uint8_t>(Property::LocalTurn)) || t.silenced) {
        return;  // offsets and turns have no absolute start to jump to
    }
    if (t.kind == Kind::Quat) {
        WriteRotation(t, t.fromQ);
        return;
    }
    const std::uint8_t full = static_cast<std::uint8_t>((1u << Components(static_cast<std::uint8_t>(t.kind))) - 1);
    WriteVector(t, (t.axes & full) == full ? t.from : MergeAxes(ReadVector(t), t.from, t.axes));
}

void Tweens::Startup(TweenData& t)
{
    t.started = true;
    t.offset = glm::vec4(0.0f);
    if (t.silenced) {
        return;
    }
    switch (t.property) {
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
    if (t.duration <= 0.0f) {
        finished = true;
        loop = std::max(t.loops, 1) - 1;
    } else {
        const double d = t.duration;
        if (t.loops > 0 && played >= d * t.loops) {
            finished = true;
            loop = t.loops - 1;
        } else {
            loop = static_cast<long long>(std::floor(played / d));
            local = (played - static_cast<double>(loop) * d) / d;
        }
    }
    if (t.loopType == LoopType::Yoyo && (loop % 2) == 1) {
        local = 1.0 - local;
    }
    const float x = static_cast<float>(local);
    if (!t.useCurve) {
        return EvaluateEase(t.ease, x);
    }
    // Curves run over their own keys' time, as authored.
    const float end = t.curve.Keys().empty() ? 1.0f : t.curve.Keys().back().time;
    return t.curve.Evaluate(end > 0.0f ? x * end : x);
}

void Tweens::ApplyProgress(TweenData& t, float eased)
{
    if (t.silenced || !t.started) {
        return;
    }
    switch (t.property) {
    case Property::LocalTurn:
        t.node->SetLocalRotation(t.startQ * Node::EulerRotation(glm::vec3(t.to) * eased));
        return;
    case Property::BlendLocalMove:
    case Property::BlendMove:
    case Property::BlendLocalScale:
    case Property::BlendLocalTurn: {
        const glm::vec4 offset = t.to * eased;
        const glm::vec3 delta = glm::vec3(offset - t.offset);
        if (t.property == Property::BlendLocalMove) {
            t.node->SetLocalPosition(t.node->LocalPosition() + delta);
        } else if (t.property == Property::BlendMove) {
            t.node->SetPosition(t.node->Position() + delta);
        } else if (t.property == Property::BlendLocalScale) {
            t.node->SetLocalScale(t.node->LocalScale() + delta);
        } else {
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
    const glm::vec4 value = t.start + (t.end - t.start) * eased;
    const std::uint8_t full = static_cast<std::uint8_t>((1u << Components(static_cast<std::uint8_t>(t.kind))) - 1);
    WriteVector(t, (t.axes & full) == full ? value : MergeAxes(ReadVector(t), value, t.axes));
}

bool Tweens::Render(TweenData& t, double played)
{
    bool finished = false;
    const float eased = Progress(t, played, finished);
    t.played = played;
    ApplyProgress(t, eased);
    if (t.onUpdate) {
        t.onUpdate();
    }
    return finished;
}

// --- advancing ---

void Tweens::Update(float deltaTime, float unscaledDeltaTime)
{
    Busy busy(*this);
    // Counted first: whatever the callbacks start now first moves next frame.
    const std::size_t tweens = _runningTweens.size();
    const std::size_t sequences = _runningSequences.size();
    for (std::size_t i = 0; i < tweens; ++i) {
        const Ref ref = _runningTweens[i];
        const TweenData* t = Find(ref.slot, ref.generation);
        if (t && !t->nested) {
            AdvanceTween(ref.slot, t->unscaled ? unscaledDeltaTime : deltaTime);
        }
    }
    for (std::size_t i = 0; i < sequences; ++i) {
        const Ref ref = _runningSequences[i];
        if (const SequenceData* s = FindSequence(ref.slot, ref.generation)) {
            AdvanceSequence(ref.slot, s->unscaled ? unscaledDeltaTime : deltaTime);
        }
    }
}

void Tweens::AdvanceTween(std::uint32_t slot, float dt)
{
    TweenData& t = _tweens[slot];
    if (t.paused) {
        return;
    }
    t.elapsed += dt;
    if (t.elapsed < t.delay) {
        return;
    }
    const std::uint32_t generation = t.generation;
    const auto alive = [&] { return t.state == State::Active && t.generation == generation; };
    if (!t.started) {
        Startup(t);
        InvokeOnce(t.onStart);
        if (!alive()) {
            return;
        }
    }
    const bool finished = Render(t, t.elapsed - t.delay);
    if (finished && alive()) {
        KillTween(slot);
        InvokeOnce(t.onComplete);
    }
}

void Tweens::CompleteTween(std::uint32_t slot)
{
    Busy busy(*this);
    TweenData& t = _tweens[slot];
    if (!t.started) {
        Startup(t);
    }
    // The end of the last loop, or of the current one for an endless tween.
    long long loop = t.loops > 0 ? t.loops - 1 : 0;
    if (t.loops < 0 && t.duration > 0.0f) {
        loop = static_cast<long long>(std::floor(t.played / t.duration));
    }
    const float x = t.loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : 1.0f;
    float eased;
    if (t.useCurve) {
        const float end = t.curve.Keys().empty() ? 1.0f : t.curve.Keys().back().time;
        eased = t.curve.Evaluate(end > 0.0f ? x * end : x);
    } else {
        eased = EvaluateEase(t.ease, x);
    }
    ApplyProgress(t, eased);
    KillTween(slot);
    InvokeOnce(t.onComplete);
}

void Tweens::AdvanceSequence(std::uint32_t slot, float dt)
{
    SequenceData& s = _sequences[slot];
    if (s.paused) {
        return;
    }
    s.elapsed += dt;
    if (s.elapsed < s.delay) {
        return;
    }
    const std::uint32_t generation = s.generation;
    const auto alive = [&] { return s.state == State::Active && s.generation == generation; };
    if (!s.started) {
        s.started = true;
        InvokeOnce(s.onStart);
        if (!alive()) {
            return;
        }
    }
    const double played = s.elapsed - s.delay;
    const double d = s.duration;
    for (;;) {
        const bool lastLoop = d <= 0.0 || (s.loops > 0 && s.loop >= s.loops - 1);
        const double local = played - static_cast<double>(s.loop) * d;
        if (d > 0.0 && local < d) {
            RenderSequence(slot, local);
            return;
        }
        if (!RenderSequence(slot, d)) {
            return;
        }
        if (lastLoop) {
            KillSequence(slot);
            InvokeOnce(s.onComplete);
            return;
        }
        RewindSequence(s);
        ++s.loop;
    }
}

bool Tweens::RenderSequence(std::uint32_t slot, double local)
{
    SequenceData& s = _sequences[slot];
    const std::uint32_t generation = s.generation;
    const auto alive = [&] { return s.state == State::Active && s.generation == generation; };
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        if (s.children[i].done || local < s.children[i].at) {
            continue;
        }
        if (!s.children[i].isTween) {
            s.children[i].done = true;
            InvokeKept(s.children[i].callback, [&] { return alive() && i < s.children.size(); });
            if (!alive()) {
                return false;
            }
            continue;
        }
        const Child& c = s.children[i];
        TweenData& t = _tweens[c.tween];
        const double into = std::min(local - c.at, c.span);
        const bool reachedEnd = local - c.at >= c.span;
        if (into < t.delay && !reachedEnd) {
            continue;
        }
        if (!t.started) {
            Startup(t);
            InvokeOnce(t.onStart);
            if (!alive()) {
                return false;
            }
        }
        const bool finished = Render(t, std::max(into - t.delay, 0.0));
        if (!alive()) {
            return false;
        }
        if (finished || reachedEnd) {
            s.children[i].done = true;
            InvokeKept(t.onComplete, [&] { return alive(); });
            if (!alive()) {
                return false;
            }
        }
    }
    return true;
}

void Tweens::RewindSequence(SequenceData& s)
{
    // Back to front, so the earliest tween of a property has the last word: its start value.
    for (auto it = s.children.rbegin(); it != s.children.rend(); ++it) {
        it->done = false;
        if (it->isTween) {
            TweenData& t = _tweens[it->tween];
            if (t.started) {
                bool finished = false;
                ApplyProgress(t, Progress(t, 0.0, finished));
                t.played = 0.0;
            }
        }
    }
}

void Tweens::CompleteSequence(std::uint32_t slot)
{
    Busy busy(*this);
    SequenceData& s = _sequences[slot];
    const std::uint32_t generation = s.generation;
    s.started = true;
    s.onStart = nullptr;
    if (!RenderSequence(slot, s.duration)) {
        return;
    }
    if (s.state == State::Active && s.generation == generation) {
        KillSequence(slot);
        InvokeOnce(s.onComplete);
    }
}

void Tweens::KillTween(std::uint32_t slot)
{
    TweenData& t = _tweens[slot];
    if (t.state != State::Active) {
        return;
    }
    t.state = State::Dead;
    CountLink(t.link, -1);
    --_activeTweenCount;
    _deadTweens.push_back(slot);
    if (_busy == 0) {
        ReleaseDead();
    }
}

void Tweens::KillSequence(std::uint32_t slot)
{
    SequenceData& s = _sequences[slot];
    if (s.state != State::Active) {
        return;
    }
    Busy busy(*this);
    s.state = State::Dead;
    CountLink(s.link, -1);
    --_activeSequenceCount;
    for (const Child& c : s.children) {
        if (c.isTween) {
            KillTween(c.tween);
        }
    }
    _deadSequences.push_back(slot);
}

void Tweens::ReleaseDead()
{
    if (_deadTweens.empty() && _deadSequences.empty()) {
        return;
    }
    for (const std::uint32_t slot : _deadTweens) {
        TweenData& t = _tweens[slot];
        ++t.generation;
        t.state = State::Free;
        // Let go of captured state now, not when the slot is next used.
        t.accessors = std::monostate{};
        t.onStart = nullptr;
        t.onUpdate = nullptr;
        t.onComplete = nullptr;
        t.node = nullptr;
        _freeTweens.push_back(slot);
    }
    for (const std::uint32_t slot : _deadSequences) {
        SequenceData& s = _sequences[slot];
        ++s.generation;
        s.state = State::Free;
        s.children.clear();
        s.onStart = nullptr;
        s.onComplete = nullptr;
        _freeSequences.push_back(slot);
    }
    _deadTweens.clear();
    _deadSequences.clear();
    std::erase_if(_runningTweens, [this](const Ref& r) {
        const TweenData& t = _tweens[r.slot];
        return t.state != State::Active || t.generation != r.generation || t.nested;
    });
    std::erase_if(_runningSequences, [this](const Ref& r) {
        const SequenceData& s = _sequences[r.slot];
        return s.state != State::Active || s.generation != r.generation;
    });
}

int Tweens::Kill(const void* target, bool complete)
{
    if (!target) {
        return 0;
    }
    Busy busy(*this);
    int killed = 0;
    const std::size_t tweens = _runningTweens.size();
    for (std::size_t i = 0; i < tweens; ++i) {
        const Ref ref = _runningTweens[i];
        const TweenData* t = Find(ref.slot, ref.generation);
        if (t && !t->nested && t->target == target) {
            ++killed;
            complete ? CompleteTween(ref.slot) : KillTween(ref.slot);
        }
    }
    const std::size_t sequences = _runningSequences.size();
    for (std::size_t i = 0; i < sequences; ++i) {
        const Ref ref = _runningSequences[i];
        const SequenceData* s = FindSequence(ref.slot, ref.generation);
        if (s && s->target == target) {
            ++killed;
            complete ? CompleteSequence(ref.slot) : KillSequence(ref.slot);
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete)
{
    Busy busy(*this);
    int killed = 0;
    const std::size_t tweens = _runningTweens.size();
    for (std::size_t i = 0; i < tweens; ++i) {
        const Ref ref = _runningTweens[i];
        const TweenData* t = Find(ref.slot, ref.generation);
        if (t && !t->nested) {
            ++killed;
            complete ? CompleteTween(ref.slot) : KillTween(ref.slot);
        }
    }
    const std::size_t sequences = _runningSequences.size();
    for (std::size_t i = 0; i < sequences; ++i) {
        const Ref ref = _runningSequences[i];
        if (FindSequence(ref.slot, ref.generation)) {
            ++killed;
            complete ? CompleteSequence(ref.slot) : KillSequence(ref.slot);
        }
    }
    return killed;
}

bool Tweens::IsTweening(const void* target) const
{
    if (!target) {
        return false;
    }
    for (const Ref& ref : _runningTweens) {
        const TweenData* t = Find(ref.slot, ref.generation);
        if (t && !t->nested && t->target == target) {
            return true;
        }
    }
    for (const Ref& ref : _runningSequences) {
        const SequenceData* s = FindSequence(ref.slot, ref.generation);
        if (s && s->target == target) {
            return true;
        }
    }
    return false;
}

void Tweens::OnNodeDestroying(Node& node)
{
    const std::uint64_t id = node.Id();
    if (_linkBuckets[id % _linkBuckets.size()] == 0) {
        return;
    }
    Busy busy(*this);
    for (std::uint32_t slot = 0; slot < _tweens.size(); ++slot) {
        TweenData& t = _tweens[slot];
        if (t.state != State::Active || t.link != id) {
            continue;
        }
        if (t.nested) {
            // The sequence plays on; this part of it no longer has anything to move.
            t.silenced = true;
            t.node = nullptr;
            CountLink(t.link, -1);
            t.link = 0;
        } else {
            KillTween(slot);
        }
    }
    for (std::uint32_t slot = 0; slot < _sequences.size(); ++slot) {
        const SequenceData& s = _sequences[slot];
        if (s.state == State::Active && s.link == id) {
            KillSequence(slot);
        }
    }
}

// --- shorthands ---

Tweens& TweensOf(const Node& node) { return node.GetScene().Service<Tweens>(); }

TweenHandle MoveLocal(Node& node, const glm::vec3& to, float duration) { return TweensOf(node).MoveLocal(node, to, duration); }
TweenHandle MoveLocalX(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {to, 0, 0}, duration, 0b001); }
TweenHandle MoveLocalY(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {0, to, 0}, duration, 0b010); }
TweenHandle MoveLocalZ(Node& node, float to, float duration) { return TweensOf(node).MoveLocal(node, {0, 0, to}, duration, 0b100); }
TweenHandle Move(Node& node, const glm::vec3& worldTo, float duration) { return TweensOf(node).Move(node, worldTo, duration); }
TweenHandle RotateLocal(Node& node, const glm::quat& to, float duration) { return TweensOf(node).RotateLocal(node, to, duration); }
TweenHandle RotateLocalEuler(Node& node, const glm::vec3& degrees, float duration)
{
    return TweensOf(node).RotateLocal(node, Node::EulerRotation(degrees), duration);
}
TweenHandle Rotate(Node& node, const glm::quat& worldTo, float duration) { return TweensOf(node).Rotate(node, worldTo, duration); }
TweenHandle TurnLocal(Node& node, const glm::vec3& degrees, float duration) { return TweensOf(node).TurnLocal(node, degrees, duration); }
TweenHandle ScaleLocal(Node& node, const glm::vec3& to, float duration) { return TweensOf(node).ScaleLocal(node, to, duration); }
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
TweenSequence NewSequence(Node& node) { return TweensOf(node).NewSequence().SetLink(node); }
int KillTweensOf(const Node& node, bool complete) { return TweensOf(node).Kill(&node, complete); }
bool IsTweening(const Node& node) { return TweensOf(node).IsTweening(&node); }

}  // namespace tuko::engine
