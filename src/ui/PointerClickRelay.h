#pragma once

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"

namespace tuko {

// Takes clicks only, so a button inside a scroll view still lets its drags scroll the view.
class PointerClickRelay : public engine::Cloneable<PointerClickRelay, engine::PointerHandler> {
public:
    PointerClickRelay() : Cloneable(engine::PointerClick) {}
    PointerClickRelay(const PointerClickRelay& other) : Cloneable(other) {}

    engine::Event<const engine::PointerData&> Click;

    void OnPointerClick(const engine::PointerData& data) override { Click.Raise(data); }
};

}  // namespace tuko
