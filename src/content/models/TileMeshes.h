#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "content/themes/ThemeLook.h"
#include "engine/render/Mesh.h"
#include "foundation/HexLayout.h"
#include "foundation/QuadraticBezierCurve.h"

namespace tuko::models {

// Tile geometry, in the model's own frame: outer radius 1 is the cell, the ground top lies at
// y = 0 (where decorations stand and where every waterway's water meets the next tile).
inline constexpr float TileRadius = 0.96f;
inline constexpr float TileApothem = TileRadius * HexLayout::Apothem;
// Deep enough that a board tile's foot stays under the sea and a ring tile's under the next ring.
inline constexpr float TileBottom = -1.05f;
inline constexpr float CutWaterY = -0.018f;    // the first waterway runs a little below the turf
inline constexpr float RaisedWaterY = 0.02f;   // the others run in channels on top of it
inline constexpr float ChannelHalfWidth = 0.14f;

// A groove or a basin pressed into the ground.
struct Carve {
    std::vector<glm::vec2> line;  // centre line (x, z); one point makes a round basin
    float bedHalfWidth = ChannelHalfWidth;
    float bankHalfWidth = ChannelHalfWidth + 0.08f;
    float depth = 0.09f;
};

struct GroundStyle {
    bool locked = false;
    int look = 0;  // 0 plain, 2..4 the alternative plain looks
    // For the rings around the board: sunk, muted and never turned over, so a coarser top
    // and no bottom.
    bool ring = false;
};

// The hexagonal block: a softly bevelled turf top (with any carves) over a soil body.
engine::Mesh GroundMesh(const ThemePalette& palette, const GroundStyle& style, const std::vector<Carve>& carves);

// The block's plain hexagonal prism, for the shadow map: a swap redraws every caster.
engine::Mesh GroundShadowMesh();

// Points along a curve, with its ends pulled in onto the tile's own edge.
std::vector<glm::vec3> SampleCurve(const QuadraticBezierCurve& curve, int segments, bool trimToTile);

// Flat water along points at their own height plus lift.
engine::Mesh WaterStrip(const std::vector<glm::vec3>& points, float width, float lift, const glm::vec4& color);

// The second and third waterways' channels: stone kerbs (style 2) or a wooden trough with
// cross ties (style 3), standing on the ground or arching as a bridge; pillars hold up arches.
engine::Mesh RaisedChannel(const std::vector<glm::vec3>& points, int waterway, const ThemePalette& palette,
                           bool pillars);

// A round pool of water at the given height.
engine::Mesh WaterDisc(glm::vec2 centre, float radius, float y, const glm::vec4& color);

}  // namespace tuko::models
