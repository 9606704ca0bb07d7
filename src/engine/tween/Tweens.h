#pragma once

// Tweens: values animated over time, advanced once per frame after the sequences resume.
//
//   // Move a tile up, then settle it, with a callback at the end:
//   TweenHandle rise = MoveLocalY(tile, 0.5f, 0.25f).SetEase(Ease::OutBack).SetDelay(0.1f);
//   TweenSequence seq = NewSequence(tile);
//   seq.Append(rise).AppendInterval(0.2f).Append(MoveLocalY(tile, 0.0f, 0.3f)).AppendCallback([&] { Landed(); });
//
//   // Relative moves that add up: a floating loop and a shake on one node at the same time.
//   _floaty = BlendableMoveLocalBy(tile, {0, 0.1f, 0}, 1.5f).SetEase(floatyCurve).SetLoops(-1);
//   BlendableMoveLocalBy(tile, shake, 0.3f).SetEase(shakeCurve);
//
//   // Any value through a getter and a setter:
//   tweens.To([&] { return image.Alpha(); }, [&](float a) { image.SetAlpha(a); }, 0.0f, 0.5f).SetLink(image.GetNode());
//
//   _floaty.Kill();                       // stop where it is
//   KillTweensOf(tile, true);             // jump to the end values and run completion callbacks
//
// Semantics follow the usual tweening libraries:
// - Start values are read when a tween begins playing, that is when its delay has passed
//   (From() fixes them instead); OnStart runs then, once. Relative tweens end at start + value.
// - Eases shape the progress; an authored curve replaces the ease and may leave 0..1 (a curve
//   that starts and ends at 0 makes a bump that returns). The default ease is OutQuad.
// - Loops: a count, or -1 for endless; Restart jumps back to the start, Yoyo runs back.
// - Blendable tweens move by an offset and apply only the change since their last frame, so
//   several of them on one node add up, and they add to whatever else moves it.
// - Rotations to a target take the shortest way; turns add Euler angles about the node's own
//   axes (and may go past 360 degrees).
// - Kill(complete = true) jumps to the end values and runs OnComplete; completing an endless
//   tween ends its current loop. Completion callbacks run exactly once, after the tween stopped
//   being active.
// - Every tween has a target (any pointer, the node for node tweens) for KillTweensOf and
//   IsTweening. A tween linked to a node (node tweens always are) is killed, without callbacks,
//   when the node is destroyed; a linked tween inside a sequence just stops touching it.
// - Tweens added to a sequence belong to it: their delay and loops (endless counts as one)
//   make up their span, and they play, complete and die with it. Sequences loop by restarting.
// - Time is the frame's game delta unless SetUnscaled(true). A tween made during a frame first
//   moves in that frame's tween update, so results depend only on the frame durations.
// - Handles are small values (slot and generation): a handle to a finished tween is inert.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace tuko::engine {

class Node;
class Scene;

// The tweens of one scene: scene.Service<Tweens>(), or the shorthands in NodeTweens.h, which
// find it through the node.
class Tweens {
public:
    static constexpr std::size_t DefaultTweenCapacity = 500;
    static constexpr std::size_t DefaultSequenceCapacity = 250;

    explicit Tweens(Scene& scene);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    // How many run at once without the pools growing. Past it they grow, with one warning.
    void SetCapacity(std::size_t tweens, std::size_t sequences);
    std::size_t TweenCapacity() const { return _tweenCapacity; }
    std::size_t SequenceCapacity() const { return _sequenceCapacity; }
    std::size_t ActiveTweenCount() const { return _activeTweenCount; }
    std::size_t ActiveSequenceCount() const { return _activeSequenceCount; }

    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Any value through a getter and a setter: float, vec2, vec3, vec4 (colours) or quat
    // (shortest way). T is the end value's type.
    template <class T, class Get, class Set>
    TweenHandle To(Get&& getter, Set&& setter, const T& end, float duration);
    // Only the alpha of a colour.
    template <class Get, class Set>
    TweenHandle AlphaTo(Get&& getter, Set&& setter, float alpha, float duration);

    // Node tweens (target and link: the node). Axis masks pick which of x, y, z move (bits 0..2).
    TweenHandle MoveLocal(Node& node, const glm::vec3& to, float duration, std::uint8_t axes = 0b111);
    TweenHandle Move(Node& node, const glm::vec3& worldTo, float duration, std::uint8_t axes = 0b111);
    TweenHandle RotateLocal(Node& node, const glm::quat& to, float duration);
    TweenHandle Rotate(Node& node, const glm::quat& worldTo, float duration);
    TweenHandle TurnLocal(Node& node, const glm::vec3& degrees, float duration);
    TweenHandle ScaleLocal(Node& node, const glm::vec3& to, float duration, std::uint8_t axes = 0b111);
    TweenHandle BlendableMoveLocalBy(Node& node, const glm::vec3& by, float duration);
    TweenHandle BlendableMoveBy(Node& node, const glm::vec3& worldBy, float duration);
    TweenHandle BlendableScaleBy(Node& node, const glm::vec3& by, float duration);
    TweenHandle BlendableTurnLocalBy(Node& node, const glm::vec3& degrees, float duration);

    TweenSequence NewSequence();

    // Standalone tweens and sequences with this target; returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;

    // Driven by the frame loop (late update); public for tools that step tweens by hand.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    friend class TweenHandle;
    friend class TweenSequence;

    enum class Kind : std::uint8_t { Float, Vec2, Vec3, Vec4, Quat };
    enum class Property : std::uint8_t {
        Custom, LocalPosition, Position, LocalRotation, Rotation, LocalScale, LocalTurn,
        BlendLocalMove, BlendMove, BlendLocalScale, BlendLocalTurn,
    };
    enum class State : std::uint8_t { Free, Active, Dead };

    template <class T>
    struct Accessor {
        std::function<T()> get;
        std::function<void(const T&)> set;
    };
    using Accessors = std::variant<std::monostate, Accessor<float>, Accessor<glm::vec2>, Accessor<glm::vec3>,
                                   Accessor<glm::vec4>, Accessor<glm::quat>>;

    struct TweenData {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Float;
        Property property = Property::Custom;
        std::uint8_t axes = 0b1111;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool useCurve = false;
        bool relative = false;
        bool hasFrom = false;
        bool paused = false;
        bool unscaled = false;
        bool started = false;   // start values read
        bool silenced = false;  // its linked node is gone; inside a sequence it no longer applies
        bool nested = false;
        std::uint32_t sequence = 0;
        int loops = 1;
        float delay = 0.0f;
        float duration = 0.0f;
        double elapsed = 0.0;
        double played = 0.0;
        const void* target = nullptr;
        std::uint64_t link = 0;
        Node* node = nullptr;
        glm::vec4 to{0.0f}, from{0.0f}, start{0.0f}, end{0.0f}, offset{0.0f};
        glm::quat toQ{1, 0, 0, 0}, fromQ{1, 0, 0, 0}, startQ{1, 0, 0, 0}, endQ{1, 0, 0, 0};
        AnimationCurve curve;
        Accessors accessors;
        std::function<void()> onStart, onUpdate, onComplete;
    };

    struct Child {
        std::uint32_t tween = 0;  // slot, when it is a tween
        bool isTween = false;
        bool done = false;  // in this loop
        double at = 0.0;
        double span = 0.0;
        std::function<void()> callback;
    };

    struct SequenceData {
        std::uint32_t generation = 1;
        State state = State::Free;
        bool paused = false;
        bool unscaled = false;
        bool started = false;
        int loops = 1;
        int loop = 0;  // the loop now playing
        float delay = 0.0f;
        double elapsed = 0.0;
        double duration = 0.0;
        double lastTweenAt = 0.0;
        const void* target = nullptr;
        std::uint64_t link = 0;
        std::vector<Child> children;
        std::function<void()> onStart, onComplete;
    };

    struct Ref {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    // While one lives, killed slots are not recycled, so callbacks may kill and start tweens.
    struct Busy {
        explicit Busy(Tweens& tweens);
        ~Busy();
        Tweens& owner;
    };

    // The service (Tweens.cpp): slots, lifetimes and the frame's advance.
    TweenData* Find(std::uint32_t slot, std::uint32_t generation);
    const TweenData* Find(std::uint32_t slot, std::uint32_t generation) const;
    SequenceData* FindSequence(std::uint32_t slot, std::uint32_t generation);
    const SequenceData* FindSequence(std::uint32_t slot, std::uint32_t generation) const;
    TweenHandle NewTween(Kind kind, Property property, Node* node);
    void AdvanceTween(std::uint32_t slot, float dt);
    void CompleteTween(std::uint32_t slot);
    void KillTween(std::uint32_t slot);
    void ReleaseDead();
    void OnNodeDestroying(Node& node);
    void CountLink(std::uint64_t link, int change);

    // Node tweens (NodeTweens.cpp).
    TweenHandle NodeTween(Node& node, Kind kind, Property property, const glm::vec4& to, float duration, std::uint8_t axes);

    // The animated values (TweenValues.cpp).
    void Startup(TweenData& t);
    // Plays t at this many seconds past its delay; returns true when it reached its end.
    bool Render(TweenData& t, double played);
    void ApplyProgress(TweenData& t, float eased);
    float Progress(const TweenData& t, double played, bool& finished) const;
    void ApplyFrom(TweenData& t);
    glm::vec4 ReadVector(const TweenData& t) const;
    void WriteVector(TweenData& t, const glm::vec4& value);
    glm::quat ReadRotation(const TweenData& t) const;
    void WriteRotation(TweenData& t, const glm::quat& value);

    // Sequences (TweenSequence.cpp).
    bool Nest(SequenceData& s, std::uint32_t sequenceSlot, TweenHandle tween, double at);
    double Span(const TweenData& t) const;
    void AdvanceSequence(std::uint32_t slot, float dt);
    // Renders the current loop up to local time; false when a callback killed the sequence.
    bool RenderSequence(std::uint32_t slot, double local);
    void RewindSequence(SequenceData& s);
    void CompleteSequence(std::uint32_t slot);
    void KillSequence(std::uint32_t slot);

    Scene& _scene;
    FrameLoop& _loop;
    std::deque<TweenData> _tweens;  // deque: growing never moves a tween that is running
    std::deque<SequenceData> _sequences;
    std::vector<std::uint32_t> _freeTweens, _freeSequences;
    std::vector<Ref> _runningTweens, _runningSequences;  // standalone, in creation order
    std::vector<std::uint32_t> _deadTweens, _deadSequences;
    std::size_t _tweenCapacity = 0, _sequenceCapacity = 0;
    std::size_t _activeTweenCount = 0, _activeSequenceCount = 0;
    bool _warnedTweens = false, _warnedSequences = false;
    int _busy = 0;
    Ease _defaultEase = Ease::OutQuad;
    // How many live tweens and sequences link to node ids in each bucket: most destroyed nodes
    // have none, and this answers that without a scan.
    std::array<std::uint16_t, 1024> _linkBuckets{};
    Subscription _hook;
    Subscription _nodeDestroying;
};

template <class T, class Get, class Set>
TweenHandle Tweens::To(Get&& getter, Set&& setter, const T& end, float duration)
{
    Kind kind;
    if constexpr (std::is_same_v<T, float>) {
        kind = Kind::Float;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        kind = Kind::Vec2;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        kind = Kind::Vec3;
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        kind = Kind::Vec4;
    } else {
        static_assert(std::is_same_v<T, glm::quat>, "tweens animate float, vec2, vec3, vec4 or quat");
        kind = Kind::Quat;
    }
    TweenHandle handle = NewTween(kind, Property::Custom, nullptr);
    TweenData& t = _tweens[handle._slot];
    t.accessors = Accessor<T>{std::function<T()>(std::forward<Get>(getter)), std::function<void(const T&)>(std::forward<Set>(setter))};
    if constexpr (std::is_same_v<T, glm::quat>) {
        t.toQ = end;
    } else if constexpr (std::is_same_v<T, float>) {
        t.to = glm::vec4(end, 0, 0, 0);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        t.to = glm::vec4(end, 0, 0);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        t.to = glm::vec4(end, 0);
    } else {
        t.to = end;
    }
    t.duration = std::max(duration, 0.0f);
    return handle;
}

template <class Get, class Set>
TweenHandle Tweens::AlphaTo(Get&& getter, Set&& setter, float alpha, float duration)
{
    TweenHandle handle = To(std::forward<Get>(getter), std::forward<Set>(setter), glm::vec4(0, 0, 0, alpha), duration);
    _tweens[handle._slot].axes = 0b1000;
    return handle;
}

}  // namespace tuko::engine
