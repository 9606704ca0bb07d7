#pragma once

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"

namespace tuko {

// Forwards presses and drags as events, with the dispatcher's own idea of what a click and a
// drag are. The editor-bound events run first, then the code events.
class UITouchListener : public engine::Cloneable<UITouchListener, engine::PointerHandler> {
public:
    using PointerEvent = engine::Event<const engine::PointerData&>;

    UITouchListener() : Cloneable(engine::PointerClick | engine::PointerDrag) {}
    UITouchListener(const UITouchListener& other) : Cloneable(other) {}

    // Bound in the editor (the scene's wiring).
    PointerEvent onPress, onDrag, onDragBegin, onDragEnd;
    // For code.
    PointerEvent Press, Drag, DragBegin, DragEnd;

    void OnPointerClick(const engine::PointerData& data) override
    {
        onPress.Raise(data);
        Press.Raise(data);
    }
    void OnBeginDrag(const engine::PointerData& data) override
    {
        onDragBegin.Raise(data);
        DragBegin.Raise(data);
    }
    void OnDrag(const engine::PointerData& data) override
    {
        onDrag.Raise(data);
        Drag.Raise(data);
    }
    void OnEndDrag(const engine::PointerData& data) override
    {
        onDragEnd.Raise(data);
        DragEnd.Raise(data);
    }
};

}  // namespace tuko
