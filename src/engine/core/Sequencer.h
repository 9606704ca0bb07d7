#pragma once

// Timed sequences: C++20 coroutines that resume on later frames.
//
//   Sequence FadeOut(Label& label) {
//       co_await Seconds(0.5f);          // game time
//       label.Hide();
//       co_await NextFrame();
//       co_await Until([&] { return !label.IsTweening(); });
//   }
//   SequenceHandle handle = loop.GetSequencer().Start(FadeOut(label));
//   handle.Stop();                        // safe from anywhere; a stopped sequence never resumes
//
// Start runs the sequence at once up to its first wait. A sequence may co_await another
// Sequence, which runs inline as part of it (stopping the outer one stops both).

#include "engine/core/StdShims.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace tuko::engine {

class Clock;
class Sequencer;

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        Sequencer* sequencer = nullptr;
        std::uint32_t slot = 0;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a nested sequence runs it inside the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{_handle}; }

private:
    friend class Sequencer;
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

// Cheap value naming one started sequence. Stale handles (the sequence ended or was stopped,
// even if its slot was reused since) are recognised and do nothing.
class SequenceHandle {
public:
    SequenceHandle() = default;
    void Stop();
    bool Running() const;
    explicit operator bool() const { return Running(); }

private:
    friend class Sequencer;
    SequenceHandle(Sequencer* sequencer, std::uint32_t slot, std::uint32_t generation)
        : _sequencer(sequencer), _slot(slot), _generation(generation) {}

    Sequencer* _sequencer = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

enum class WaitKind : std::uint8_t { Frame, Seconds, SecondsRealtime, Condition, EndOfFrame, PhysicsStep };

// An awaitable wait. The duration waits can be kept and awaited again and again
// (the cached waits reuse one object per duration).
struct Wait {
    WaitKind kind = WaitKind::Frame;
    float seconds = 0.0f;
    std::function<bool()> condition;

    struct Awaiter;
    struct OwningAwaiter;
    Awaiter operator co_await() const& noexcept;
    // A temporary wait is moved into its awaiter so it outlives the await expression.
    OwningAwaiter operator co_await() && noexcept;
};

struct Wait::Awaiter {
    const Wait& wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

struct Wait::OwningAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

inline Wait::Awaiter Wait::operator co_await() const& noexcept { return Awaiter{*this}; }
inline Wait::OwningAwaiter Wait::operator co_await() && noexcept { return OwningAwaiter{std::move(*this)}; }

inline Wait NextFrame() { return Wait{WaitKind::Frame, 0.0f, {}}; }
inline Wait Seconds(float seconds) { return Wait{WaitKind::Seconds, seconds, {}}; }
inline Wait SecondsRealtime(float seconds) { return Wait{WaitKind::SecondsRealtime, seconds, {}}; }
inline Wait EndOfFrame() { return Wait{WaitKind::EndOfFrame, 0.0f, {}}; }
inline Wait NextPhysicsStep() { return Wait{WaitKind::PhysicsStep, 0.0f, {}}; }
inline Wait Until(std::function<bool()> condition) { return Wait{WaitKind::Condition, 0.0f, std::move(condition)}; }

class Sequencer {
public:
    explicit Sequencer(const Clock& clock);
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    ~Sequencer();

    // Runs the sequence up to its first wait and returns its handle (not running if it
    // finished at once).
    SequenceHandle Start(Sequence sequence);
    void StopAll();
    std::size_t RunningCount() const { return _running; }

    // Driven by the frame loop, in this order within a frame.
    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

private:
    friend class SequenceHandle;
    friend struct Wait;
    friend struct Sequence::FinalAwaiter;

    struct Slot {
        Sequence::Handle root;
        std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
        const Wait* wait = nullptr;           // what it waits for (points into its frame)
        double wakeTime = 0.0;
        std::uint64_t suspendedAt = 0;        // frame (or physics step) it began waiting in
        std::uint32_t generation = 1;
        bool inUse = false;
        bool executing = false;
        bool stopRequested = false;
    };
    struct Waiting {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    void Suspend(std::uint32_t slot, std::coroutine_handle<> at, const Wait& wait);
    void Resume(std::uint32_t slot);
    void Stop(std::uint32_t slot, std::uint32_t generation);
    bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;
    void Release(std::uint32_t slot);
    enum class Round : std::uint8_t { Physics, Frame, EndOfFrame };
    void ResumeQueue(std::vector<Waiting>& queue, Round round);

    const Clock& _clock;
    std::deque<Slot> _slots;  // deque: starting a sequence from a running one never moves slots
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Waiting> _frameQueue, _endOfFrameQueue, _physicsQueue, _scratch;
    std::size_t _running = 0;
};

}  // namespace tuko::engine
