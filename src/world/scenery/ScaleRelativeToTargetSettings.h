#pragma once

namespace tuko {

// How much a scenery object grows as the camera comes near.
struct ScaleRelativeToTargetSettings {
    bool _scaleInEditMode = false;  // authoring only
    float _minScale = 1.0f;
    float _maxScale = 5.0f;
    float _minScaleDistance = 20.0f;  // at this distance or nearer: _maxScale
    float _maxScaleDistance = 35.0f;  // from this distance on: _minScale

    bool ScaleInEditMode() const { return _scaleInEditMode; }
    float MinScale() const { return _minScale; }
    float MaxScale() const { return _maxScale; }
    float MinScaleDistance() const { return _minScaleDistance; }
    float MaxScaleDistance() const { return _maxScaleDistance; }
};

}  // namespace tuko
