// The service: the pools of tweens and sequences, their lifetimes, and the frame's advance.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenCallbacks.h"

namespace tuko::engine {

using tween_callbacks::InvokeOnce;

Tweens::Busy::Busy(Tweens& tweens) : owner(tweens) { ++owner._busy; }

Tweens::Busy::~Busy()
{
    // Scopes nest, for example when a callback inside Update calls Kill, and only the outermost
    // one releases. Until then dead slots stay out of the free lists, so references to them remain
    // valid.
    if (--owner._busy == 0) {
        owner.ReleaseDead();
    }
}

Tweens::Tweens(Scene& scene) : _scene(scene), _loop(scene.Loop())
{
    SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
    // The hook passes the game delta; the unscaled one is fetched from the clock.
    _hook = _loop.AddHook(FramePhase::LateUpdate, [this](float dt) { Update(dt, _loop.GetClock().UnscaledDeltaTime()); });
    _nodeDestroying = _scene.NodeDestroying.Subscribe([this](Node& node) { OnNodeDestroying(node); });
}

// The two subscriptions are declared last in the class and so are destroyed first, before the
// pools their handlers work on.
Tweens::~Tweens() = default;

void Tweens::SetCapacity(std::size_t tweens, std::size_t sequences)
{
    // Capacities only go up; a smaller request changes nothing.
    _tweenCapacity = std::max(tweens, _tweenCapacity);
    _sequenceCapacity = std::max(sequences, _sequenceCapacity);
    std::vector<std::uint32_t> added;
    while (_tweens.size() < _tweenCapacity) {
        added.push_back(static_cast<std::uint32_t>(_tweens.size()));
        _tweens.emplace_back();
    }
    // NewTween takes from the back, so slots 0, 1, 2 are stored as 2, 1, 0. Inserting at the front
    // keeps slots that were already free ahead of the new ones.
    _freeTweens.insert(_freeTweens.begin(), added.rbegin(), added.rend());  // lowest slots first
    added.clear();
    while (_sequences.size() < _sequenceCapacity) {
        added.push_back(static_cast<std::uint32_t>(_sequences.size()));
        _sequences.emplace_back().children.reserve(8);
    }
    _freeSequences.insert(_freeSequences.begin(), added.rbegin(), added.rend());
    // Reserved for the whole pool, so that starting and killing tweens within the capacity does
    // not allocate in these lists.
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
    // A dead tween fails the state test at once, before its slot is released. The generation
    // rejects handles from an earlier use of the slot.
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
    // Link 0 means no link. Ids share buckets, 5 and 1029 for example, so a count above zero only
    // says that a link may exist.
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
    // The generation has to survive the reset. Going back to the default of 1 could make an old
    // handle to this slot match the new tween.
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
        // Balanced by the decrement in KillTween, or in OnNodeDestroying for a nested tween.
        CountLink(t.link, 1);
    }
    _runningTweens.push_back({slot, generation});
    ++_activeTweenCount;
    return TweenHandle(this, slot, generation);
}

// --- advancing ---

void Tweens::Update(float deltaTime, float unscaledDeltaTime)
{
    // Holds off ReleaseDead, the step that erases from the running lists. They can only grow
    // during the loops, so the indices stay valid.
    Busy busy(*this);
    // Counted first: whatever the callbacks start now first moves next frame.
    const std::size_t tweens = _runningTweens.size();
    const std::size_t sequences = _runningSequences.size();
    for (std::size_t i = 0; i < tweens; ++i) {
        // Copied, since a callback that starts a tween can reallocate the list.
        const Ref ref = _runningTweens[i];
        const TweenData* t = Find(ref.slot, ref.generation);
        // A tween nested since the last release is still listed here and must not advance by
        // itself as well as with its sequence.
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
    // Elapsed time includes the delay, and any overshoot carries into the motion: with a delay of
    // 0.1 and frames of 0.06, the second frame renders at 0.02.
    t.elapsed += dt;
    if (t.elapsed < t.delay) {
        return;
    }
    const std::uint32_t generation = t.generation;
    // Callbacks may kill this tween. The reference itself stays good, because the deque does not
    // move elements when it grows and Busy keeps the slot from being reused.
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
        // Killed first, so that onComplete already sees the tween as inactive. The callback is
        // still there to run because Busy delays the release that clears it.
        KillTween(slot);
        InvokeOnce(t.onComplete);
    }
}

void Tweens::CompleteTween(std::uint32_t slot)
{
    // Without this scope, KillTween could release the slot immediately and clear onComplete before
    // it is invoked below.
    Busy busy(*this);
    TweenData& t = _tweens[slot];
    // A tween still in its delay has no start values yet. They are read here, but onStart is not
    // invoked.
    if (!t.started) {
        Startup(t);
    }
    // The end of the last loop, or of the current one for an endless tween.
    long long loop = t.loops > 0 ? t.loops - 1 : 0;
    if (t.loops < 0 && t.duration > 0.0f) {
        // With a duration of 0.5 and 1.3 seconds played, the current loop is 2.
        loop = static_cast<long long>(std::floor(t.played / t.duration));
    }
    // A Yoyo tween ends an odd loop at its start, so two loops finish with x = 0.
    const float x = t.loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0f : 1.0f;
    float eased;
    if (t.useCurve) {
        const float end = t.curve.Keys().empty() ? 1.0f : t.curve.Keys().back().time;
        eased = t.curve.Evaluate(end > 0.0f ? x * end : x);
    } else {
        eased = EvaluateEase(t.ease, x);
    }
    // Applied directly rather than through Render, so onUpdate does not run for this jump.
    ApplyProgress(t, eased);
    KillTween(slot);
    InvokeOnce(t.onComplete);
}

void Tweens::KillTween(std::uint32_t slot)
{
    TweenData& t = _tweens[slot];
    // A repeated kill must not lower the counts or queue the slot a second time.
    if (t.state != State::Active) {
        return;
    }
    t.state = State::Dead;
    CountLink(t.link, -1);
    --_activeTweenCount;
    _deadTweens.push_back(slot);
    // Outside any Busy scope nobody else would release the slot, so it happens here.
    if (_busy == 0) {
        ReleaseDead();
    }
}

void Tweens::ReleaseDead()
{
    if (_deadTweens.empty() && _deadSequences.empty()) {
        return;
    }
    for (const std::uint32_t slot : _deadTweens) {
        TweenData& t = _tweens[slot];
        // From here on, existing handles and list entries for this slot no longer match.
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
        // Clearing keeps the vector's capacity for the next sequence in this slot.
        s.children.clear();
        s.onStart = nullptr;
        s.onComplete = nullptr;
        _freeSequences.push_back(slot);
    }
    _deadTweens.clear();
    _deadSequences.clear();
    // Runs after the slots were freed, so their entries now fail the test. Nested tweens are
    // dropped too, which leaves only standalone ones in creation order.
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
    // Keeps both lists from shrinking while completion callbacks run. Tweens started by those
    // callbacks lie past the size taken below and are spared.
    Busy busy(*this);
    int killed = 0;
    const std::size_t tweens = _runningTweens.size();
    for (std::size_t i = 0; i < tweens; ++i) {
        const Ref ref = _runningTweens[i];
        const TweenData* t = Find(ref.slot, ref.generation);
        // Nested tweens are skipped, so a sequence counts as one however many tweens it holds.
        if (t && !t->nested && t->target == target) {
            ++killed;
            complete ? CompleteTween(ref.slot) : KillTween(ref.slot);
        }
    }
    // Read after the tweens were handled, so a sequence that one of their completion callbacks
    // starts on this target is included.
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
    // The same walk as in Kill, without the target test.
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
    // Delayed and paused tweens count as well, while dead ones awaiting release do not.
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
    // An empty bucket proves that nothing links to this node. Otherwise the scans below compare
    // full ids.
    if (_linkBuckets[id % _linkBuckets.size()] == 0) {
        return;
    }
    Busy busy(*this);
    // Scans the pool rather than the running list, since nested tweens are removed from that list.
    for (std::uint32_t slot = 0; slot < _tweens.size(); ++slot) {
        TweenData& t = _tweens[slot];
        if (t.state != State::Active || t.link != id) {
            continue;
        }
        if (t.nested) {
            // The sequence plays on; this part of it no longer has anything to move.
            t.silenced = true;
            t.node = nullptr;
            // Uncounted now and the link set to 0, so that a later KillTween does not subtract it
            // again.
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

}  // namespace tuko::engine
