/*
 * Stands in for a device by queuing injected input and handing it out later. The Inject methods
 * only append to the pending queue; PumpEvents drains it in order and raises the same events a
 * window would, with focus and close going to the attached loop, or nowhere if there is none.
 * Screen size changes skip the queue and raise Resized at once.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/FrameLoop.h"

namespace tuko::engine {

void HeadlessPlatform::PumpEvents()
{
    ClearFrameFlags();
    // Handlers may inject more; those wait for the next pump, as on a real device.
    std::deque<Pending> batch;
    batch.swap(_pending);
    for (const Pending& item : batch) {
        if (const auto* pointer = std::get_if<PointerEvent>(&item)) {
            Pointer.Raise(*pointer);
        } else if (const auto* key = std::get_if<KeyPress>(&item)) {
            RaiseKey(key->key, key->shift);
        } else if (const auto* wheel = std::get_if<WheelTurn>(&item)) {
            Wheel.Raise(wheel->notches, wheel->position);
        } else if (const auto* focus = std::get_if<Focus>(&item)) {
            if (_loop) {
                _loop->SetPaused(!focus->focused);
            }
        } else if (_loop) {
            _loop->Quit();
        }
    }
}

void HeadlessPlatform::SetResolution(int width, int height, bool fullscreen, int refreshRate)
{
    // The mode is stored before the size, so a Resized handler already sees the new IsFullscreen
    // value.
    _fullscreen = fullscreen;
    _refreshRate = refreshRate;
    SetScreenSize({width, height});
}

void HeadlessPlatform::SetFullscreen(bool fullscreen)
{
    if (fullscreen != _fullscreen) {
        _fullscreen = fullscreen;
        Resized.Raise(_screenSize);
    }
}

void HeadlessPlatform::SetScreenSize(glm::ivec2 size)
{
    size = glm::max(size, glm::ivec2(1));
    if (size != _screenSize) {
        _screenSize = size;
        Resized.Raise(size);
    }
}

void HeadlessPlatform::InjectPointer(PointerAction action, glm::vec2 position, int pointerId)
{
    // Only the slot is clamped to the 11 stored positions; the event keeps the id it was given.
    const auto slot = static_cast<std::size_t>(std::clamp(pointerId, 0, 10));
    PointerEvent event;
    event.action = action;
    event.pointerId = pointerId;
    event.position = position;
    // Deltas are fixed when the event is queued, not when it is delivered: a press at (10, 10)
    // followed by a move to (15, 12) queues a delta of (5, 2).
    event.delta = action == PointerAction::Press ? glm::vec2(0.0f) : position - _lastPosition[slot];
    _lastPosition[slot] = position;
    _pending.emplace_back(event);
}

void HeadlessPlatform::InjectKey(Key key, bool shift) { _pending.emplace_back(KeyPress{key, shift}); }
void HeadlessPlatform::InjectWheel(float notches, glm::vec2 position) { _pending.emplace_back(WheelTurn{notches, position}); }
void HeadlessPlatform::InjectFocus(bool focused) { _pending.emplace_back(Focus{focused}); }
void HeadlessPlatform::InjectClose() { _pending.emplace_back(Close{}); }

}  // namespace tuko::engine
