/*
 * Runs coroutines as timed sequences, each root in a numbered slot that its nested children share.
 * Starting one runs it at once up to its first wait; Suspend then files the slot in a queue for
 * frames, physics steps or the end of a frame, and the matching Resume call from the frame loop
 * continues it. Slots are reused, so handles and queue entries carry a generation that Release
 * increments, which makes stale ones harmless. A sequence that is executing is never destroyed on
 * the spot; it is marked, and Resume releases it once control returns.
 */
#include "engine/core/Sequencer.h"

#include <cassert>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace tuko::engine {

// --- Sequence ---

Sequence& Sequence::operator=(Sequence&& other) noexcept
{
    if (this != &other) {
        if (_handle) {
            // The coroutine frame held so far is owned here and would leak if the handle were
            // simply overwritten.
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Sequence::~Sequence()
{
    if (_handle) {
        _handle.destroy();
    }
}

void Sequence::promise_type::unhandled_exception() const noexcept
{
    log::Error("a timed sequence threw; sequences must not throw");
    std::terminate();
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    if (auto next = finished.promise().continuation) {
        // Returning the parent's handle continues it directly, within the same resume and without
        // waiting for another round.
        return next;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    auto& promise = child.promise();
    // The child takes its parent's slot, so a wait inside it suspends the whole chain and stopping
    // the root covers both.
    promise.sequencer = parent.promise().sequencer;
    promise.slot = parent.promise().slot;
    promise.continuation = parent;
    return child;
}

// --- waits ---

void Wait::Awaiter::await_suspend(Sequence::Handle handle) const
{
    auto& promise = handle.promise();
    assert(promise.sequencer && "a sequence must be started on a sequencer before it waits");
    promise.sequencer->Suspend(promise.slot, handle, wait);
}

void Wait::OwningAwaiter::await_suspend(Sequence::Handle handle) const
{
    auto& promise = handle.promise();
    assert(promise.sequencer && "a sequence must be started on a sequencer before it waits");
    promise.sequencer->Suspend(promise.slot, handle, wait);
}

// --- handle ---

void SequenceHandle::Stop()
{
    if (_sequencer) {
        _sequencer->Stop(_slot, _generation);
        _sequencer = nullptr;
    }
}

bool SequenceHandle::Running() const
{
    return _sequencer && _sequencer->IsRunning(_slot, _generation);
}

// --- sequencer ---

Sequencer::Sequencer(const Clock& clock) : _clock(clock) {}

Sequencer::~Sequencer() { StopAll(); }

SequenceHandle Sequencer::Start(Sequence sequence)
{
    // Ownership passes to the slot, and Release destroys the coroutine from then on.
    auto root = sequence.Release();
    if (!root) {
        return {};
    }
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.root = root;
    slot.resumePoint = root;
    slot.inUse = true;
    ++_running;
    // Has to be set before the first resume, since the body may reach a wait straight away.
    root.promise().sequencer = this;
    root.promise().slot = index;

    // Made before Resume because the sequence may finish during it. Release then raises the slot's
    // generation, and this handle correctly reports that it isn't running.
    const SequenceHandle handle(this, index, slot.generation);
    Resume(index);
    return handle;
}

void Sequencer::StopAll()
{
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse) {
            Stop(i, _slots[i].generation);
        }
    }
}

void Sequencer::Suspend(std::uint32_t index, std::coroutine_handle<> at, const Wait& wait)
{
    Slot& slot = _slots[index];
    // This may be a nested child rather than the root, so it is stored apart from root.
    slot.resumePoint = at;
    // Only the address is kept, so the wait has to outlive the suspension.
    slot.wait = &wait;
    if (slot.stopRequested) {
        return;  // released as soon as the resume that stopped it returns
    }
    const Waiting entry{index, slot.generation};
    // A wait begun during a frame is never over in that same frame (or physics step).
    slot.suspendedAt = wait.kind == WaitKind::PhysicsStep ? _clock.PhysicsStepCount() : _clock.FrameCount();
    switch (wait.kind) {
    case WaitKind::Seconds:
        slot.wakeTime = _clock.Time() + wait.seconds;
        _frameQueue.push_back(entry);
        break;
    case WaitKind::SecondsRealtime:
        slot.wakeTime = _clock.UnscaledTime() + wait.seconds;
        _frameQueue.push_back(entry);
        break;
    case WaitKind::Frame:
    case WaitKind::Condition:
        _frameQueue.push_back(entry);
        break;
    case WaitKind::EndOfFrame:
        _endOfFrameQueue.push_back(entry);
        break;
    case WaitKind::PhysicsStep:
        _physicsQueue.push_back(entry);
        break;
    }
}

void Sequencer::Resume(std::uint32_t index)
{
    auto point = std::exchange(_slots[index].resumePoint, {});
    _slots[index].wait = nullptr;
    // While this is set, Stop only leaves a request, because destroying a coroutine that is
    // running is undefined behaviour.
    _slots[index].executing = true;
    point.resume();
    // Looked up only after the resume, since the body may have started other sequences and added
    // slots.
    Slot& slot = _slots[index];
    slot.executing = false;
    if (slot.root.done() || slot.stopRequested) {
        Release(index);
    }
}

void Sequencer::Stop(std::uint32_t index, std::uint32_t generation)
{
    if (!IsRunning(index, generation)) {
        return;
    }
    if (_slots[index].executing) {
        _slots[index].stopRequested = true;  // it is on the stack right now
        return;
    }
    Release(index);
}

bool Sequencer::IsRunning(std::uint32_t index, std::uint32_t generation) const
{
    if (index >= _slots.size()) {
        return false;
    }
    const Slot& slot = _slots[index];
    // A requested stop counts as not running at once, even though the coroutine is still on the
    // stack.
    return slot.inUse && !slot.stopRequested && slot.generation == generation;
}

void Sequencer::Release(std::uint32_t index)
{
    Slot& slot = _slots[index];
    auto root = std::exchange(slot.root, {});
    slot.resumePoint = {};
    slot.wait = nullptr;
    slot.inUse = false;
    slot.stopRequested = false;
    // Invalidates handles and queue entries for the old sequence before the slot can be reused.
    // Queued entries needn't be searched for; ResumeQueue skips them when it meets them.
    ++slot.generation;
    --_running;
    _freeSlots.push_back(index);
    // Last: the frame's destructors may start or stop other sequences.
    root.destroy();
}

void Sequencer::ResumeQueue(std::vector<Waiting>& queue, Round round)
{
    _scratch.clear();
    // The rounds share _scratch, so no sequence or condition may start another round while one is
    // running.
    std::swap(queue, _scratch);  // whatever suspends from here on waits for the next round
    const std::uint64_t now = round == Round::Physics ? _clock.PhysicsStepCount() : _clock.FrameCount();
    for (const Waiting entry : _scratch) {
        const auto alive = [&] {
            const Slot& s = _slots[entry.slot];
            return s.inUse && s.generation == entry.generation && !s.executing && !s.stopRequested;
        };
        if (!alive()) {
            continue;
        }
        // A frame wait begun in frame 7's Update is stamped 7, goes back in the queue during that
        // frame's round and resumes in frame 8. End-of-frame waits are exempt, since one begun in
        // Update is due at the end of that same frame.
        if (round != Round::EndOfFrame && _slots[entry.slot].suspendedAt >= now) {
            queue.push_back(entry);
            continue;
        }
        // Physics and end-of-frame waits need no further test; only the frame queue mixes kinds
        // with conditions of their own.
        if (round == Round::Frame) {
            const Slot& slot = _slots[entry.slot];
            bool ready = true;
            switch (slot.wait->kind) {
            case WaitKind::Seconds: ready = _clock.Time() >= slot.wakeTime; break;
            case WaitKind::SecondsRealtime: ready = _clock.UnscaledTime() >= slot.wakeTime; break;
            // An empty condition counts as met, so the sequence goes on at the next frame round
            // instead of waiting forever.
            case WaitKind::Condition: ready = !slot.wait->condition || slot.wait->condition(); break;
            default: break;
            }
            // The generation check also covers a slot that the condition freed and a new sequence
            // took over.
            if (!alive()) {
                continue;  // the condition stopped it
            }
            if (!ready) {
                queue.push_back(entry);
                continue;
            }
        }
        Resume(entry.slot);
    }
    _scratch.clear();
}

void Sequencer::ResumePhysicsStep() { ResumeQueue(_physicsQueue, Round::Physics); }
void Sequencer::ResumeFrame() { ResumeQueue(_frameQueue, Round::Frame); }
void Sequencer::ResumeEndOfFrame() { ResumeQueue(_endOfFrameQueue, Round::EndOfFrame); }

}  // namespace tuko::engine
