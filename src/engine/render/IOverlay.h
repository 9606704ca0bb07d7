#pragma once

#include "engine/render/UiDrawList.h"

namespace tuko::engine {

// Something the renderer draws as interface: the canvases. A screen overlay is drawn in
// screen pixels among the cameras by its depth; a world-space one by every camera whose
// culling mask holds its layer, with the transparent things.
class IOverlay {
public:
    virtual ~IOverlay() = default;
    virtual bool IsScreenOverlay() const = 0;
    // Cameras and screen overlays are drawn in ascending depth (cameras first on ties).
    virtual float OverlayDepth() const = 0;
    virtual int OverlayLayer() const = 0;
    virtual void BuildDrawList(UiDrawList& out) = 0;
};

}  // namespace tuko::engine
