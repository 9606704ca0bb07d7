#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

class Node;

// What a pointer event tells its handler. Positions are screen pixels (origin bottom-left).
struct PointerData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    Node* pressed = nullptr;        // what the press hit
    bool dragging = false;
};

enum PointerEventMask : std::uint32_t {
    PointerDown = 1u << 0,
    PointerUp = 1u << 1,
    PointerClick = 1u << 2,
    PointerDrag = 1u << 3,  // begin drag, drag and end drag come together
};

// A component that takes pointer events. The dispatcher looks from the hit node upwards for
// the first handler of each kind: the click goes to the nearest click handler, the drag to the
// nearest drag handler (so a button inside a scroll view clicks, and dragging it scrolls).
class PointerHandler : public Component {
public:
    explicit PointerHandler(std::uint32_t handles) : _handles(handles) {}
    std::uint32_t Handles() const { return _handles; }

    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}

protected:
    PointerHandler(const PointerHandler&) = default;

private:
    std::uint32_t _handles;
};

// Pointer events as code events, for whoever wants them without a subclass.
class PointerListener : public Cloneable<PointerListener, PointerHandler> {
public:
    PointerListener() : Cloneable<PointerListener, PointerHandler>(PointerDown | PointerUp | PointerClick | PointerDrag) {}
    PointerListener(const PointerListener& other) : Cloneable<PointerListener, PointerHandler>(other) {}

    Event<const PointerData&> Down, Up, Click, BeginDrag, Drag, EndDrag;

    void OnPointerDown(const PointerData& d) override { Down.Raise(d); }
    void OnPointerUp(const PointerData& d) override { Up.Raise(d); }
    void OnPointerClick(const PointerData& d) override { Click.Raise(d); }
    void OnBeginDrag(const PointerData& d) override { BeginDrag.Raise(d); }
    void OnDrag(const PointerData& d) override { Drag.Raise(d); }
    void OnEndDrag(const PointerData& d) override { EndDrag.Raise(d); }
};

}  // namespace tuko::engine
