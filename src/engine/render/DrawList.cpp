/*
 * Turns the registry's mesh renderers into sorted lists of draw items, one for what a camera sees
 * and one for what casts into a light's volume. Both passes first skip renderers without a mesh,
 * material or triangles, then those on masked layers, then those whose world bounds miss the
 * frustum, so the cheap tests run first. Items point into the renderers without owning anything,
 * so a list is usable for as long as those objects stay alive and unchanged.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

namespace {
// The explicit offset outranks grouping. Comparing addresses merely puts equal materials, meshes
// and blocks side by side; which group comes first has no meaning.
bool GroupOrder(const DrawItem& a, const DrawItem& b)
{
    if (a.material->sortOffset != b.material->sortOffset) {
        return a.material->sortOffset < b.material->sortOffset;
    }
    if (a.material != b.material) {
        return a.material < b.material;
    }
    if (a.mesh != b.mesh) {
        return a.mesh < b.mesh;
    }
    if (a.block != b.block) {
        return a.block < b.block;
    }
    // Near first inside a batch: hidden fragments fail the depth test before shading.
    return a.depth < b.depth;
}
}  // namespace

void CollectDraws(const RenderRegistry& registry, const Camera& camera, CameraDrawList& out)
{
    out.Clear();
    const glm::mat4 view = camera.ViewMatrix();
    const Frustum frustum = Frustum::FromMatrix(camera.ProjectionMatrix() * view);
    for (const MeshRenderer* r : registry.renderers.items) {
        const Material* material = r->ActiveMaterial();
        if (!r->mesh || !material || r->mesh->TriangleCount() == 0) {
            continue;
        }
        const Node& node = r->GetNode();
        if (!Layers::Contains(camera.cullingMask, node.Layer())) {
            continue;
        }
        const glm::mat4& world = node.WorldMatrix();
        const Bounds bounds = r->mesh->GetBounds().Transformed(world);
        if (!frustum.Intersects(bounds)) {
            continue;
        }
        // Measured at the centre of the box, so a large mesh is ordered by its middle and not by
        // its nearest point.
        const float depth = (view * glm::vec4(bounds.Center(), 1.0f)).z;
        // An empty property set becomes a null block, because DrawItems merges neighbours into one
        // instanced draw when neither has a block.
        DrawItem item{r, r->mesh.get(), material, r->PropertyBlock().Empty() ? nullptr : &r->PropertyBlock(), world, depth};
        (material->IsTransparent() ? out.transparent : out.opaque).push_back(item);
    }
    std::sort(out.opaque.begin(), out.opaque.end(), GroupOrder);
    // Stable, so that things at equal offset and depth keep the registry's order instead of
    // swapping places between frames.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->sortOffset != b.material->sortOffset) {
            return a.material->sortOffset < b.material->sortOffset;
        }
        return a.depth > b.depth;
    });
}

void CollectShadowCasters(const RenderRegistry& registry, const Frustum& lightVolume, unsigned cullingMask, std::vector<DrawItem>& out)
{
    out.clear();
    for (const MeshRenderer* r : registry.renderers.items) {
        const Material* material = r->ActiveMaterial();
        const Mesh* caster = r->ShadowCaster();
        if (!r->castShadows || !caster || !material || material->IsTransparent() || caster->TriangleCount() == 0) {
            continue;
        }
        const Node& node = r->GetNode();
        if (!Layers::Contains(cullingMask, node.Layer())) {
            continue;
        }
        const glm::mat4& world = node.WorldMatrix();
        if (!lightVolume.Intersects(caster->GetBounds().Transformed(world))) {
            continue;
        }
        out.push_back({r, caster, material, nullptr, world, 0.0f});
    }
    // Shadows ignore materials: group by mesh alone.
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
}

}  // namespace tuko::engine
