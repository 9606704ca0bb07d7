#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Sequencer.h"
#include "engine/scene/Component.h"
#include "progression/select/HubWater.h"

namespace tuko {

namespace engine {
class WaterSurface;
}

// Scrolls the sea's ripples sideways with a hub's scroller, so the view seems to pan over the
// water with the island rather than the island sliding across still water.
class OffsetWater : public engine::Cloneable<OffsetWater>, public HubWater {
public:
    engine::WaterSurface* water = nullptr;
    float multiplier = -8.0f;     // offset per unit of scroller position
    float changeDuration = 0.5f;  // seconds of an eased reset

    float Value() const { return _value; }
    void SetValue(float value);
    void OnScrollerValueChanged(glm::vec2 position) override { SetValue(position.x); }
    // Glides linearly from the current value to target over changeDuration; a newer reset
    // takes over from an older one.
    void ResetValue(float target) override;
    // The multiplier that keeps the ripples moving with a view travelling that far.
    void SetTravel(float travel) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override { _reset.Stop(); }

private:
    engine::Sequence Glide(float target);
    void ApplyOffset(float offset);

    int _offsetId = 0;
    float _value = 0.0f;
    engine::SequenceHandle _reset;
};

}  // namespace tuko
