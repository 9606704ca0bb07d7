/*
 * Builds the meshes of a hexagonal tile: its ground block, a plain prism for shadows, and the
 * water strips, pools and raised channels laid on it. The ground's top comes from one height
 * function, sampled at the corners of a triangular lattice, so top and side walls share the same
 * heights along the rim. Water starts as a curve sampled into points, which the caller then hands
 * to the strip and channel builders; both work from those same points, which keeps water and kerbs
 * aligned. The functions keep no state between calls, and the same input gives the same tile.
 */
#include "content/models/TileMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace tuko::models {

namespace {

constexpr float Pi = 3.14159265f;

// Flat-shaded triangles, each turned to face `outward`.
struct FlatMesh {
    engine::Mesh mesh;

    // Adds three vertices of its own per triangle, never shared ones, so each face keeps a single
    // normal. Corners may come in either order: if the normal points away from outward, two are
    // swapped and winding and normal turn together. Only the sign of the dot product matters, so
    // outward needs no unit length.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color, const glm::vec3& outward)
    {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const float length = glm::length(n);
        // A triangle without area has no direction to normalise, so it is dropped before anything
        // is appended.
        if (length < 1e-9f) {
            return;
        }
        n /= length;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
            mesh.uvs.emplace_back(p.x, p.z);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& color, const glm::vec3& outward)
    {
        Tri(a, b, c, color, outward);
        Tri(a, c, d, color, outward);
    }
};

// A steady pseudo-random value in [0, 1) for a point: the same point always gets the same
// value, so neighbouring triangles agree on shared corners.
float Hash(glm::vec2 p)
{
    // Rounding to thousandths gives one corner the same key when two wedges compute it with
    // slightly different float error. The unsigned arithmetic below wraps for negative
    // coordinates, which is harmless here.
    const auto x = static_cast<std::int32_t>(std::lround(p.x * 1000.0f));
    const auto z = static_cast<std::int32_t>(std::lround(p.y * 1000.0f));
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// Corner k lies at k times 60 degrees, starting on +x, so the sides' middles fall on +z and every
// 60 degrees from there. Corner(6) comes round to Corner(0), which lets loops use i + 1 without a
// modulo.
glm::vec2 Corner(int k)
{
    const float a = static_cast<float>(k) * Pi / 3.0f;
    return {TileRadius * std::cos(a), TileRadius * std::sin(a)};
}

// 1 on the tile's edge, 0 at its centre.
float HexDistance(glm::vec2 p)
{
    // The largest projection onto the six side normals, divided by the apothem. It grows in
    // straight steps from the centre and passes 1 outside the tile.
    float d = 0.0f;
    for (int s = 0; s < 6; ++s) {
        const float a = static_cast<float>(s) * Pi / 3.0f;
        d = std::max(d, p.x * std::sin(a) + p.y * std::cos(a));
    }
    return d / TileApothem;
}

// Distance to the nearest segment, not to the endless line through it, because t is clamped to
// 0..1. An empty line returns the largest float, so such a carve touches nothing.
float DistanceToLine(glm::vec2 p, const std::vector<glm::vec2>& line)
{
    if (line.size() == 1) {
        return glm::length(p - line[0]);
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 a = line[i];
        const glm::vec2 ab = line[i + 1] - a;
        // The floor of 1e-9 keeps a segment with two equal points from dividing by zero; it then
        // counts as a single point.
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// The height of the turf at any point. It holds references only, so the style and the carves must
// outlive it.
struct GroundShape {
    const GroundStyle& style;
    const std::vector<Carve>& carves;

    float Height(glm::vec2 p) const
    {
        // The bevel begins at 0.8 of the way to the edge and falls with the square: at 0.9, edge
        // is 0.5 and the drop 0.0125; at the rim it is 0.05.
        const float edge = std::clamp((HexDistance(p) - 0.8f) / 0.2f, 0.0f, 1.0f);
        float h = -0.05f * edge * edge;
        // The alternative looks: a gentle mound, a soft dip, a tilt.
        const float r2 = glm::dot(p, p);
        if (style.look == 2) {
            h += 0.025f * std::max(0.0f, 1.0f - r2 * 1.6f);
        } else if (style.look == 3) {
            h -= 0.015f * std::max(0.0f, 1.0f - r2 * 2.0f);
        } else if (style.look == 4) {
            h += 0.012f * (p.x + 0.5f * p.y);
        }
        // A faint unevenness keeps the flat shading lively.
        if (edge < 1.0f) {
            // Skipped where edge reaches 1, so the unevenness does not roughen the rim.
            h += 0.008f * (Hash(p) - 0.5f);
        }
        for (const Carve& carve : carves) {
            const float d = DistanceToLine(p, carve.line);
            if (d < carve.bankHalfWidth) {
                const float t = d < carve.bedHalfWidth
                                    ? 1.0f
                                    : 1.0f - (d - carve.bedHalfWidth) / (carve.bankHalfWidth - carve.bedHalfWidth);
                // Full depth over the bed, then a straight slope up to the bank's end. With the
                // default carve, d = 0.18 gives t = 0.5 and a height of -0.045. Taking the minimum
                // means crossing carves don't add up: the deeper one wins. Equal bed and bank
                // widths never reach the division.
                h = std::min(h, -carve.depth * t);
            }
        }
        return h;
    }
};

}  // namespace

engine::Mesh GroundMesh(const ThemePalette& palette, const GroundStyle& style, const std::vector<Carve>& carves)
{
    // A tile is about 45 px across on a phone: a coarse lattice reads the same as a fine one.
    // Carved channels need a finer one for their banks to read as grooves.
    const int N = style.ring ? 2 : carves.empty() ? 4 : 6;
    const GroundShape shape{style, carves};
    auto at = [&shape](glm::vec2 p) { return glm::vec3(p.x, shape.Height(p), p.y); };

    const glm::vec4 top = style.locked ? palette.lockedTop : palette.groundTop;
    const glm::vec4 alt = style.locked ? palette.lockedTop * glm::vec4(0.94f, 0.94f, 0.96f, 1.0f) : palette.groundAlt;
    const float altShare = style.look == 3 ? 0.55f : style.look == 2 ? 0.2f : 0.35f;

    FlatMesh out;
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 ci = Corner(i);
        const glm::vec2 cj = Corner(i + 1);
        auto lattice = [&](int a, int b) {
            // Steps a towards ci and b towards cj; a + b = N lies on the rim. Each of the six
            // wedges yields N * N triangles, so N = 4 makes 96 for the whole top.
            return ci * (static_cast<float>(a) / static_cast<float>(N)) + cj * (static_cast<float>(b) / static_cast<float>(N));
        };
        for (int a = 0; a < N; ++a) {
            for (int b = 0; a + b < N; ++b) {
                const glm::vec2 tris[2][3] = {{lattice(a, b), lattice(a + 1, b), lattice(a, b + 1)},
                                              {lattice(a + 1, b), lattice(a + 1, b + 1), lattice(a, b + 1)}};
                // The second triangle needs the point (a + 1, b + 1), which would lie beyond the
                // rim in the outermost row, so that row gets only the first.
                for (int t = 0; t < (a + b + 1 < N ? 2 : 1); ++t) {
                    const glm::vec3 p0 = at(tris[t][0]);
                    const glm::vec3 p1 = at(tris[t][1]);
                    const glm::vec3 p2 = at(tris[t][2]);
                    const glm::vec2 centre = (tris[t][0] + tris[t][1] + tris[t][2]) / 3.0f;
                    const float h = (p0.y + p1.y + p2.y) / 3.0f;
                    // Soft patches of the second tint rather than speckles: calmer up close.
                    const glm::vec2 patch(std::floor(centre.x * 2.6f + 0.3f * std::sin(centre.y * 5.0f)),
                                          std::floor(centre.y * 2.6f + 0.3f * std::sin(centre.x * 5.0f)));
                    // Hashing the floored cell rather than the triangle gives neighbours one
                    // shared tint. Cells are about 1 / 2.6 = 0.38 wide, and the sines bend their
                    // borders.
                    glm::vec4 color = Hash(patch) < altShare ? alt : top;
                    color *= 0.985f + 0.03f * Hash(centre * 7.3f);
                    // The brightness factors scale alpha as well, so it is set back to opaque.
                    color.a = 1.0f;
                    // A default carve's bed at -0.09 passes this limit, while the bevel alone
                    // stops at -0.05.
                    if (h < -0.075f) {
                        color = palette.bank * glm::vec4(0.78f, 0.78f, 0.8f, 1.0f);
                    } else if (h < -0.03f && HexDistance(centre) < 0.97f) {
                        color = palette.bank;
                    }
                    if (style.locked) {
                        const float d = HexDistance(centre);
                        // The band has to catch a row of triangle centres. For N = 4 one row lies
                        // at 2.667 / 4 = 0.667, for N = 6 one at 4.333 / 6 = 0.722, and for N = 2
                        // one at 0.667. Changing N or these limits can make the frame vanish.
                        if (d > 0.66f && d < 0.74f) {
                            color *= glm::vec4(0.8f, 0.8f, 0.84f, 1.0f);  // an engraved frame
                        }
                    }
                    out.Tri(p0, p1, p2, color, {0.0f, 1.0f, 0.0f});
                }
            }
        }
        // The side wall under this edge: a turf band over the soil.
        const glm::vec2 mid = (ci + cj) * 0.5f;
        const glm::vec3 outward(mid.x, 0.0f, mid.y);
        const glm::vec4 band = top * glm::vec4(0.82f, 0.82f, 0.82f, 1.0f);
        // Along a plain edge the top is level, so one wall piece is enough.
        const int wallSteps = carves.empty() ? 1 : N;
        // With carves the wall is split at the same N points as the top's rim, so its upper edge
        // follows a channel's notch without gaps.
        for (int j = 0; j < wallSteps; ++j) {
            const glm::vec2 a = ci + (cj - ci) * (static_cast<float>(j) / static_cast<float>(wallSteps));
            const glm::vec2 b = ci + (cj - ci) * (static_cast<float>(j + 1) / static_cast<float>(wallSteps));
            const glm::vec3 ta = at(a);
            const glm::vec3 tb = at(b);
            // The turf band ends at least 0.06 below the top: at -0.11 on a plain rim, and at
            // -0.15 where a channel 0.09 deep cuts through.
            const float bandA = std::min(ta.y, -0.05f) - 0.06f;
            const float bandB = std::min(tb.y, -0.05f) - 0.06f;
            out.Quad(ta, tb, {b.x, bandB, b.y}, {a.x, bandA, a.y}, band, outward);
            out.Quad({a.x, bandA, a.y}, {b.x, bandB, b.y}, {b.x, TileBottom, b.y}, {a.x, TileBottom, a.y},
                     palette.groundSide, outward);
        }
    }
    // The bottom, for tiles seen from below while they dive in a swap.
    for (int i = 0; i < 6 && !style.ring; ++i) {
        const glm::vec2 ci = Corner(i);
        const glm::vec2 cj = Corner(i + 1);
        out.Tri({0.0f, TileBottom, 0.0f}, {ci.x, TileBottom, ci.y}, {cj.x, TileBottom, cj.y}, palette.groundSide * 0.7f,
                {0.0f, -1.0f, 0.0f});
    }
    engine::MeshBuilder::ShadeByHeight(out.mesh, 0.72f);
    out.mesh.MarkChanged();
    // A member is not moved implicitly on return, so without std::move the vertex arrays would be
    // copied.
    return std::move(out.mesh);
}

engine::Mesh GroundShadowMesh()
{
    // The height is 1.05 - 0.03 = 1.02; raised from TileBottom, the top ends at -0.03, just under
    // the turf's level.
    engine::Mesh prism = engine::MeshBuilder::Prism(6, TileRadius, -TileBottom - 0.03f);
    engine::MeshBuilder::Transform(prism, glm::translate(glm::mat4(1.0f), {0.0f, TileBottom, 0.0f}));
    prism.MarkChanged();
    return prism;
}

// Returns segments + 1 points, both ends included. It divides by segments, so that must be at
// least 1.
std::vector<glm::vec3> SampleCurve(const QuadraticBezierCurve& curve, int segments, bool trimToTile)
{
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        points.push_back(curve.Evaluate(static_cast<float>(i) / static_cast<float>(segments)));
    }
    if (trimToTile && points.size() >= 2) {
        // The curve ends on the cell's edge; the tile itself is a little smaller.
        for (glm::vec3* end : {&points.front(), &points.back()}) {
            const glm::vec2 flat(end->x, end->z);
            const float d = HexDistance(flat);
            if (d > 0.999f) {
                // Scales the end straight towards the centre and leaves its height alone. An end
                // on the unit cell's side middle has d = 1 / 0.96 = 1.042 and shrinks by 0.959.
                // Points between the ends stay where they are.
                const glm::vec2 inside = flat * (0.999f / d);
                end->x = inside.x;
                end->z = inside.y;
            }
        }
    }
    return points;
}

engine::Mesh WaterStrip(const std::vector<glm::vec3>& points, float width, float lift, const glm::vec4& color)
{
    // Works on a copy, so the caller can build strip and channel from the same points.
    std::vector<glm::vec3> lifted = points;
    for (glm::vec3& p : lifted) {
        p.y += lift;
    }
    engine::Mesh mesh = engine::MeshBuilder::Ribbon(lifted, width, {0.0f, 1.0f, 0.0f}, color);
    // A pale line down the middle reads as a gentle current.
    mesh.MarkChanged();
    return mesh;
}

engine::Mesh RaisedChannel(const std::vector<glm::vec3>& points, int waterway, const ThemePalette& palette,
                           bool pillars)
{
    using engine::MeshBuilder::Merge;
    // The two lists run in parallel: every mesh added to parts needs its matrix added to
    // placements at the same position.
    std::vector<engine::Mesh> parts;
    std::vector<glm::mat4> placements;
    const bool wood = waterway == 3;
    const glm::vec4 rimColor = wood ? palette.trunk * glm::vec4(1.15f, 1.1f, 1.05f, 1.0f) : Rgb(0xf1ede4);
    const float half = ChannelHalfWidth + 0.02f;

    // Left and right kerbs follow the water at its own height.
    for (const float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> rim;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The direction comes from the points on both sides, or from one side at the ends. Its
            // height is dropped so that the kerbs stay level with each other on an arch; repeated
            // points fall back to +z.
            const glm::vec3 a = points[i == 0 ? 0 : i - 1];
            const glm::vec3 b = points[i + 1 < points.size() ? i + 1 : i];
            glm::vec3 tangent = b - a;
            tangent.y = 0.0f;
            tangent = glm::length(tangent) > 1e-6f ? glm::normalize(tangent) : glm::vec3(0, 0, 1);
            const glm::vec3 across(tangent.z * side, 0.0f, -tangent.x * side);
            rim.push_back(points[i] + across * half + glm::vec3(0.0f, RaisedWaterY + 0.035f, 0.0f));
        }
        parts.push_back(engine::MeshBuilder::Tube(rim, wood ? 0.04f : 0.048f, wood ? 4 : 6, rimColor, true));
        // An identity matrix, as the rim's points are already in the tile's frame.
        placements.emplace_back(1.0f);
    }
    // The channel's floor: a slab under the water, also the underside of an arch.
    std::vector<glm::vec3> floor = points;
    for (glm::vec3& p : floor) {
        p.y += RaisedWaterY - 0.03f;
    }
    parts.push_back(engine::MeshBuilder::Ribbon(floor, 2.0f * half + 0.04f, {0.0f, 1.0f, 0.0f},
                                                rimColor * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f)));
    placements.emplace_back(1.0f);

    if (wood) {
        // Cross ties every few steps: the trough's stripes tell it from the stone canal.
        for (std::size_t i = 1; i + 1 < points.size(); i += 3) {
            const glm::vec3 d = points[i + 1] - points[i - 1];
            // Turns the box's z axis along the path, so its long x side lies across the trough. At
            // 0.46 it sticks out 0.05 beyond the 0.36 wide floor on each side.
            const float yaw = std::atan2(d.x, d.z);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), points[i] + glm::vec3(0.0f, RaisedWaterY - 0.035f, 0.0f));
            m = glm::rotate(m, yaw, glm::vec3(0.0f, 1.0f, 0.0f));
            parts.push_back(engine::MeshBuilder::Box({2.0f * half + 0.14f, 0.035f, 0.06f},
                                                     palette.trunk * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f)));
            placements.push_back(m);
        }
    } else {
        // Round stepping stones along the kerbs: the stone canal's dots.
        for (std::size_t i = 2; i + 2 < points.size(); i += 4) {
            const glm::vec3 d = points[i + 1] - points[i - 1];
            glm::vec3 across(d.z, 0.0f, -d.x);
            across = glm::length(across) > 1e-6f ? glm::normalize(across) : glm::vec3(1, 0, 0);
            for (const float side : {-1.0f, 1.0f}) {
                parts.push_back(engine::MeshBuilder::Icosphere(0.045f, 0, Rgb(0xd9d3c6), true));
                // The scale applies first, flattening the stone to a half height of 0.027, so at
                // 0.03 its foot sits just above the curve's height.
                placements.push_back(glm::translate(glm::mat4(1.0f), points[i] + across * (side * (half + 0.06f)) +
                                                                         glm::vec3(0.0f, 0.03f, 0.0f)) *
                                     glm::scale(glm::mat4(1.0f), {1.0f, 0.6f, 1.0f}));
            }
        }
    }
    if (pillars) {
        // Legs under the arch where it is high enough to need them.
        for (const float t : {0.22f, 0.78f}) {
            // The index is cut down to a whole number: 13 points put the legs at 2 and 9. There
            // must be at least one point.
            const glm::vec3 p = points[static_cast<std::size_t>(t * static_cast<float>(points.size() - 1))];
            const float height = p.y + RaisedWaterY - 0.03f;
            // A channel lying flat at y = 0 gives -0.01 here and gets no legs, even when pillars
            // are asked for.
            if (height < 0.05f) {
                continue;
            }
            parts.push_back(engine::MeshBuilder::Prism(wood ? 4 : 6, 0.075f, height, 0.01f, rimColor * glm::vec4(0.92f, 0.92f, 0.92f, 1.0f)));
            placements.push_back(glm::translate(glm::mat4(1.0f), {p.x, 0.0f, p.z}));
        }
    }
    // Holds pointers into parts, so it is filled only once parts has stopped growing; a later
    // push_back could move the meshes and leave them dangling.
    std::vector<std::pair<const engine::Mesh*, glm::mat4>> list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        list.emplace_back(&parts[i], placements[i]);
    }
    engine::Mesh mesh = Merge(list);
    mesh.MarkChanged();
    return mesh;
}

engine::Mesh WaterDisc(glm::vec2 centre, float radius, float y, const glm::vec4& color)
{
    engine::Mesh disc = engine::MeshBuilder::Prism(10, radius, 0.01f, 0.0f, color);
    // Lowered by the disc's own thickness, so that its upper face, not its foot, lies at y.
    engine::MeshBuilder::Transform(disc, glm::translate(glm::mat4(1.0f), {centre.x, y - 0.01f, centre.y}));
    disc.MarkChanged();
    return disc;
}

}  // namespace tuko::models
