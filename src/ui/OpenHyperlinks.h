#pragma once

#include "engine/canvas/PointerHandler.h"

namespace tuko {

namespace engine {
class IPlatform;
class Label;
}  // namespace engine

// Opens the link of a text under the pointer in the browser. Only http and https addresses are
// handed over; any other link text is ignored with a log line.
class OpenHyperlinks : public engine::Cloneable<OpenHyperlinks, engine::PointerHandler> {
public:
    OpenHyperlinks() : Cloneable(engine::PointerClick) {}
    OpenHyperlinks(const OpenHyperlinks& other) : Cloneable(other), label(other.label), platform(other.platform) {}

    engine::Label* label = nullptr;
    engine::IPlatform* platform = nullptr;

    void OnPointerClick(const engine::PointerData& data) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace tuko
