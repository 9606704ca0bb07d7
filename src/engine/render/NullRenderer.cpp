/*
 * Does a frame's CPU work without a GPU: it collects a draw list for each registered camera and
 * adds up its items and triangles, then lets the overlays build geometry that is thrown away. Only
 * the stats outlast the call, and they restart from zero each time.
 */
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/IOverlay.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

void NullRenderer::Render(Scene& scene)
{
    _stats = {};
    RenderRegistry& registry = scene.Service<RenderRegistry>();
    CameraDrawList list;
    for (const Camera* camera : registry.cameras.items) {
        CollectDraws(registry, *camera, list);
        ++_stats.cameras;
        // Totals run over all cameras, so a mesh in two cameras' lists counts twice.
        _stats.meshesDrawn += static_cast<int>(list.opaque.size() + list.transparent.size());
        for (const auto* items : {&list.opaque, &list.transparent}) {
            for (const DrawItem& item : *items) {
                _stats.triangles += static_cast<std::int64_t>(item.mesh->TriangleCount());
            }
        }
    }
    // Canvases still build their geometry, so text and layout work the same as with a GPU.
    UiDrawList ui;
    for (IOverlay* overlay : registry.overlays.items) {
        ui.Clear();
        overlay->BuildDrawList(ui);
        ++_stats.overlays;
    }
}

}  // namespace tuko::engine
