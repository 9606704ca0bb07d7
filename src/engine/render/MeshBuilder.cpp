/*
 * Generates and edits triangle meshes in memory. The shape functions feed corners to a Builder,
 * which turns flat triangles to face a given direction; its Finish then welds equal vertices and
 * computes the bounds. Triangulate supplies Extrude with the indices for its caps. The remaining
 * functions rework an existing mesh in place or, for Merge, combine transformed copies into a new
 * one.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

namespace tuko::engine::MeshBuilder {

namespace {

// Shares vertices that are equal in every attribute (the corners of a flat face, of coplanar
// fans): software rasterizers shade each shared vertex once.
void Weld(Mesh& mesh)
{
    // Twelve words: position 3, normal 3, colour 4, uv 2. Comparing bits means that only exact
    // matches merge; nearly equal vertices stay apart.
    struct Key {
        std::array<std::uint32_t, 12> bits;
        bool operator==(const Key& o) const { return bits == o.bits; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            // The hash only picks the bucket; equality of the whole key decides whether two
            // vertices are the same.
            std::uint64_t h = 1469598103934665603ull;
            for (const auto b : k.bits) {
                h = (h ^ b) * 1099511628211ull;
            }
            return static_cast<std::size_t>(h);
        }
    };
    auto bitsOf = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof(u));
        return f == 0.0f ? 0u : u;  // -0 and +0 are the same place
    };
    std::unordered_map<Key, std::uint32_t, KeyHash> seen;
    seen.reserve(mesh.positions.size());
    std::vector<std::uint32_t> remap(mesh.positions.size());
    Mesh out;
    // Reads all four attribute arrays by the same index, so they must be equally long;
    // Builder::Vertex keeps them so.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        const glm::vec4& c = mesh.colors[i];
        const glm::vec2& t = mesh.uvs[i];
        const Key key{{bitsOf(p.x), bitsOf(p.y), bitsOf(p.z), bitsOf(n.x), bitsOf(n.y), bitsOf(n.z), bitsOf(c.r), bitsOf(c.g), bitsOf(c.b),
                       bitsOf(c.a), bitsOf(t.x), bitsOf(t.y)}};
        // The candidate index is the next free slot in out. If the key was seen before,
        // try_emplace leaves the earlier index in place and nothing is appended.
        auto [it, fresh] = seen.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
        if (fresh) {
            out.positions.push_back(p);
            out.normals.push_back(n);
            out.colors.push_back(c);
            out.uvs.push_back(t);
        }
        remap[i] = it->second;
    }
    // Triangles keep their number and order; only the vertices they point at change.
    for (const auto idx : mesh.indices) {
        out.indices.push_back(remap[idx]);
    }
    mesh = std::move(out);
}

// Collects the triangles of one shape. Finish moves the mesh out, so a builder serves for one
// shape only.
struct Builder {
    Mesh mesh;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, const glm::vec2& uv = glm::vec2(0.0f))
    {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.push_back(c);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Index(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }

    // A triangle with its own normal, turned so that it faces along `outward`.
    void FlatTri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color, const glm::vec3& outward)
    {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Drops triangles without area, which have no normal. Lathe relies on this where its
        // profile touches the axis and a quad shrinks to one triangle.
        if (len < 1e-12f) {
            return;
        }
        n /= len;
        // Swapping two corners reverses the winding, so callers may list corners in either
        // direction as long as outward is right.
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        // The uv is the position seen from above, so a texture runs on across neighbouring top
        // faces, while a vertical wall gets the same uv all the way up.
        const auto i = Vertex(a, n, color, {a.x, a.z});
        const auto j = Vertex(b, n, color, {b.x, b.z});
        const auto k = Vertex(c, n, color, {c.x, c.z});
        Index(i, j, k);
    }
    void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color,
                  const glm::vec3& outward)
    {
        // Split along the diagonal from a to c, so the corners must go round the quad, not across
        // it.
        FlatTri(a, b, c, color, outward);
        FlatTri(a, c, d, color, outward);
    }
    Mesh Finish()
    {
        // Weld leaves the mesh with bounds that were never computed, so MarkChanged has to come
        // after it.
        Weld(mesh);
        mesh.MarkChanged();
        return std::move(mesh);
    }
};

// A negative x stands for "no colour given"; the other components are not looked at.
glm::vec4 Or(const glm::vec4& maybe, const glm::vec4& fallback) { return maybe.x < 0.0f ? fallback : maybe; }

// Shoelace sum: positive when the points run from x towards y, negative the other way. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<glm::vec2>& poly)
{
    float a = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2& p = poly[i];
        const glm::vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

glm::vec3 XZ(const glm::vec2& p, float y) { return {p.x, y, p.y}; }

// Frames along a curve that twist as little as possible.
void TransportFrames(const std::vector<glm::vec3>& pts, std::vector<glm::vec3>& tangents, std::vector<glm::vec3>& normals)
{
    // Needs at least one point, or n - 1 wraps round; Tube turns away shorter paths before
    // calling.
    const std::size_t n = pts.size();
    tangents.resize(n);
    normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The tangent spans both neighbours; at either end the index is held, leaving the single
        // adjoining segment.
        glm::vec3 t = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        tangents[i] = glm::length(t) > 1e-9f ? glm::normalize(t) : glm::vec3(0, 0, 1);
    }
    // The reference must not be nearly parallel to the tangent, or the cross products below
    // vanish. Within about 26 degrees of vertical, X replaces Y.
    glm::vec3 ref = std::abs(tangents[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    normals[0] = glm::normalize(glm::cross(tangents[0], glm::cross(ref, tangents[0])));
    for (std::size_t i = 1; i < n; ++i) {
        // Carries the previous normal on by removing its part along the new tangent. Choosing a
        // fresh reference at each point could make the frame flip midway.
        glm::vec3 m = normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
        normals[i] = glm::length(m) > 1e-9f ? glm::normalize(m) : normals[i - 1];
    }
}

}  // namespace

Mesh Box(const glm::vec3& size, const glm::vec4& color)
{
    Builder b;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float s : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            // u and v are the two other axes in cyclic order, so one loop serves all six faces.
            // Their winding differs with the sign of s, which FlatTri evens out.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            glm::vec3 corners[4];
            const float du[4] = {-1, 1, 1, -1};
            const float dv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = s * h[axis];
                corners[k][u] = du[k] * h[u];
                corners[k][v] = dv[k] * h[v];
            }
            b.FlatQuad(corners[0], corners[1], corners[2], corners[3], color, n);
        }
    }
    // The 36 emitted corners weld to 24: four for each face, since corners of different faces
    // differ in their normals.
    return b.Finish();
}

Mesh Prism(int sides, float radius, float height, float bevel, const glm::vec4& color, const glm::vec4& sideColorIn)
{
    // Two sides would also make d0 + d1 zero below, leaving no radial direction to normalize.
    sides = std::max(sides, 3);
    // Stops just short of half the smaller measure, so the top and the wall keep some size: radius
    // 1, height 0.2 and bevel 0.3 give 0.098. Radius and height must not be negative, as clamp
    // needs ordered limits.
    bevel = std::clamp(bevel, 0.0f, std::min(radius, height) * 0.49f);
    const glm::vec4 sideColor = Or(sideColorIn, color);
    Builder b;
    std::vector<glm::vec2> dir(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        dir[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
    }
    const float topRadius = radius - bevel;
    const glm::vec3 top(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 d0 = dir[static_cast<std::size_t>(i)];
        const glm::vec2 d1 = dir[static_cast<std::size_t>((i + 1) % sides)];
        // The direction halfway between two corners is the outward normal of the wall between
        // them.
        const glm::vec3 radial = glm::normalize(XZ(d0 + d1, 0.0f));
        b.FlatTri(top, XZ(d0 * topRadius, height), XZ(d1 * topRadius, height), color, {0, 1, 0});
        if (bevel > 0.0f) {
            // The bevel ring takes the colour midway between top and side, and its outward hint
            // leans up as well as out.
            b.FlatQuad(XZ(d0 * topRadius, height), XZ(d1 * topRadius, height), XZ(d1 * radius, height - bevel),
                       XZ(d0 * radius, height - bevel), glm::mix(color, sideColor, 0.5f), radial + glm::vec3(0, 1, 0));
        }
        b.FlatQuad(XZ(d0 * radius, height - bevel), XZ(d1 * radius, height - bevel), XZ(d1 * radius, 0.0f), XZ(d0 * radius, 0.0f),
                   sideColor, radial);
        b.FlatTri(glm::vec3(0.0f), XZ(d0 * radius, 0.0f), XZ(d1 * radius, 0.0f), sideColor, {0, -1, 0});
    }
    return b.Finish();
}

// Radius reaches to the corners, the first of which lies on +X: radius 1 is 2 wide along X and
// about 1.73 across the flats along Z.
Mesh Hexagon(float radius, float height, float bevel, const glm::vec4& topColor, const glm::vec4& sideColor)
{
    return Prism(6, radius, height, bevel, topColor, sideColor);
}

// Clips ears: a convex corner whose triangle holds no other point is cut off until three points
// remain. A simple polygon of n points gives n - 2 triangles, wound like the input. The square
// above starts with (3, 0, 1) and ends with (1, 2, 3).
std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& polygon)
{
    std::vector<std::uint32_t> out;
    const std::size_t n = polygon.size();
    if (n < 3) {
        return out;
    }
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) {
        ring[i] = static_cast<std::uint32_t>(i);
    }
    // Multiplying by this sign lets the tests below treat both directions of travel alike.
    const float orientation = SignedArea(polygon) >= 0.0f ? 1.0f : -1.0f;
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Collinear or self-crossing input may offer no ear at all. The budget ends the search then,
    // and the part still in the ring stays uncovered.
    std::size_t guard = n * n + 8;
    std::size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        const std::size_t m = ring.size();
        const auto ia = ring[(i + m - 1) % m];
        const auto ib = ring[i % m];
        const auto ic = ring[(i + 1) % m];
        const glm::vec2 a = polygon[ia], bb = polygon[ib], c = polygon[ic];
        // Corners that are reflex or straight fail here, so no triangle without area is cut off.
        bool ear = cross(a, bb, c) * orientation > 1e-12f;
        for (std::size_t k = 0; ear && k < m; ++k) {
            const auto ip = ring[k];
            if (ip == ia || ip == ib || ip == ic) {
                continue;
            }
            const glm::vec2 p = polygon[ip];
            // Points on the triangle's border count as inside, so a touching point blocks the ear
            // too.
            if (cross(a, bb, p) * orientation >= 0.0f && cross(bb, c, p) * orientation >= 0.0f && cross(c, a, p) * orientation >= 0.0f) {
                ear = false;
            }
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            // Erasing moves the next point into slot i; the modulo matters only when the last slot
            // was removed.
            i = i % ring.size();
        } else {
            i = (i + 1) % m;
        }
    }
    if (ring.size() == 3) {
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    }
    return out;
}

Mesh Extrude(const std::vector<glm::vec2>& outline, float height, float bevel, const glm::vec4& color)
{
    Builder b;
    const std::size_t n = outline.size();
    if (n < 3) {
        return b.Finish();
    }
    const float orientation = SignedArea(outline) >= 0.0f ? 1.0f : -1.0f;
    // Outward normal of edge i (from point i to i+1) in the plane.
    auto edgeNormal = [&](std::size_t i) {
        const glm::vec2 e = outline[(i + 1) % n] - outline[i];
        // Turning the edge by a quarter points outwards for a positive area; orientation flips it
        // for outlines that run the other way.
        const glm::vec2 nrm = glm::vec2(e.y, -e.x) * orientation;
        const float len = glm::length(nrm);
        return len > 1e-9f ? nrm / len : glm::vec2(0.0f);
    };
    std::vector<glm::vec2> inset(outline);
    if (bevel > 0.0f) {
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 n0 = edgeNormal((i + n - 1) % n);
            const glm::vec2 n1 = edgeNormal(i);
            glm::vec2 avg = n0 + n1;
            const float len = glm::length(avg);
            avg = len > 1e-9f ? avg / len : n1;
            // Dividing by the cosine keeps the inset equally wide along both edges: at a square
            // corner it is 0.707, so the point moves 1.414 times the bevel. The floor of 0.35
            // limits sharp corners to about 2.86 times.
            const float miter = std::max(glm::dot(avg, n1), 0.35f);
            inset[i] = outline[i] - avg * (bevel / miter);
        }
    }
    // Limits only how far the bevel drops down the wall; the inset has already used the requested
    // width.
    bevel = std::clamp(bevel, 0.0f, height * 0.49f);
    // Inset and outline have the same points in the same order, so one triangulation serves both
    // caps.
    const auto tris = Triangulate(inset);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        b.FlatTri(XZ(inset[tris[t]], height), XZ(inset[tris[t + 1]], height), XZ(inset[tris[t + 2]], height), color, {0, 1, 0});
        b.FlatTri(XZ(outline[tris[t]], 0.0f), XZ(outline[tris[t + 1]], 0.0f), XZ(outline[tris[t + 2]], 0.0f), color, {0, -1, 0});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec3 out = XZ(edgeNormal(i), 0.0f);
        if (bevel > 0.0f) {
            b.FlatQuad(XZ(inset[i], height), XZ(inset[j], height), XZ(outline[j], height - bevel), XZ(outline[i], height - bevel), color,
                       out + glm::vec3(0, 1, 0));
        }
        b.FlatQuad(XZ(outline[i], height - bevel), XZ(outline[j], height - bevel), XZ(outline[j], 0.0f), XZ(outline[i], 0.0f), color, out);
    }
    return b.Finish();
}

Mesh Tube(const std::vector<glm::vec3>& points, float radius, int sides, const glm::vec4& color, bool capped, const std::vector<float>& radii)
{
    Builder b;
    if (points.size() < 2) {
        return b.Finish();
    }
    sides = std::max(sides, 3);
    std::vector<glm::vec3> tangents, normals;
    TransportFrames(points, tangents, normals);
    // Each ring holds sides + 1 vertices. The first position is repeated at the seam so that u can
    // end at 1 there instead of jumping back to 0. With 6 sides, ring 2 starts at vertex 14.
    const auto ringStart = [&](std::size_t i) { return static_cast<std::uint32_t>(i * static_cast<std::size_t>(sides + 1)); };
    float along = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            along += glm::length(points[i] - points[i - 1]);
        }
        // Entries in radii win point by point; points beyond its end use the common radius.
        const float r = i < radii.size() ? radii[i] : radius;
        const glm::vec3 binormal = glm::cross(tangents[i], normals[i]);
        for (int s = 0; s <= sides; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
            const glm::vec3 radial = normals[i] * std::cos(a) + binormal * std::sin(a);
            b.Vertex(points[i] + radial * r, radial, color, {static_cast<float>(s) / static_cast<float>(sides), along});
        }
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (int s = 0; s < sides; ++s) {
            const auto a = ringStart(i) + static_cast<std::uint32_t>(s);
            const auto c = ringStart(i + 1) + static_cast<std::uint32_t>(s);
            // Keep whichever winding faces outwards for these frames.
            const glm::vec3 n = glm::cross(b.mesh.positions[c] - b.mesh.positions[a], b.mesh.positions[a + 1] - b.mesh.positions[a]);
            if (glm::dot(n, b.mesh.normals[a]) >= 0.0f) {
                b.Index(a, c, a + 1);
                b.Index(a + 1, c, c + 1);
            } else {
                b.Index(a, a + 1, c);
                b.Index(a + 1, c + 1, c);
            }
        }
    }
    if (capped) {
        // FlatTri takes its corners by value, which matters here because it appends to the array
        // they are read from. The rings stay at their indices, as welding waits until Finish.
        for (const std::size_t i : {std::size_t{0}, points.size() - 1}) {
            const glm::vec3 out = i == 0 ? -tangents[i] : tangents[i];
            for (int s = 0; s < sides; ++s) {
                b.FlatTri(points[i], b.mesh.positions[ringStart(i) + static_cast<std::uint32_t>(s)],
                          b.mesh.positions[ringStart(i) + static_cast<std::uint32_t>(s) + 1], color, out);
            }
        }
    }
    return b.Finish();
}

Mesh Ribbon(const std::vector<glm::vec3>& points, float width, const glm::vec3& up, const glm::vec4& color)
{
    Builder b;
    if (points.size() < 2) {
        return b.Finish();
    }
    const float half = width * 0.5f;
    std::vector<glm::vec3> left, right;
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 t = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        // The strip lies across up and the path. Where the path runs along up there is no such
        // direction, and X is used.
        glm::vec3 side = glm::cross(up, t);
        side = glm::length(side) > 1e-9f ? glm::normalize(side) : glm::vec3(1, 0, 0);
        left.push_back(points[i] - side * half);
        right.push_back(points[i] + side * half);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Each quad is laid twice with opposite normals, so the ribbon shows and shades from both
        // sides.
        for (const float s : {1.0f, -1.0f}) {
            b.FlatQuad(left[i], right[i], right[i + 1], left[i + 1], color, up * s);
        }
    }
    return b.Finish();
}

// Spins a profile about the Y axis, with x as the radius and y as the height. The order of the
// points decides which side is out: a line going up at constant radius faces away from the axis,
// one going down faces towards it.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& color, bool flat)
{
    Builder b;
    if (profile.size() < 2) {
        return b.Finish();
    }
    segments = std::max(segments, 3);
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 p0 = profile[i];
        const glm::vec2 p1 = profile[i + 1];
        const glm::vec2 tangent = p1 - p0;
        for (int s = 0; s < segments; ++s) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
            const float am = (a0 + a1) * 0.5f;
            // The profile's direction turned by a quarter, then rotated to the middle of the
            // segment. From (1,0) to (1,2) it points straight out with length 2.
            const glm::vec3 out(tangent.y * std::cos(am), -tangent.x, tangent.y * std::sin(am));
            auto at = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
            b.FlatQuad(at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0), color, out);
        }
    }
    Mesh mesh = b.Finish();
    if (!flat) {
        // Weld by position so the surface shades smoothly round the axis.
        std::map<std::array<int, 3>, std::uint32_t> weld;
        Mesh smooth;
        for (std::uint32_t idx : mesh.indices) {
            const glm::vec3 p = mesh.positions[idx];
            // Rounding to a ten-thousandth of a unit closes the seam: the last segment ends at a
            // full turn, where the float sine is not exactly zero. Creases in the profile are
            // smoothed as well.
            const std::array<int, 3> key{static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                                         static_cast<int>(std::lround(p.z * 1e4f))};
            auto [it, fresh] = weld.try_emplace(key, static_cast<std::uint32_t>(smooth.positions.size()));
            if (fresh) {
                smooth.positions.push_back(p);
                smooth.colors.push_back(mesh.colors[idx]);
                smooth.uvs.push_back(mesh.uvs[idx]);
            }
            smooth.indices.push_back(it->second);
        }
        smooth.RecalculateNormals();
        smooth.MarkChanged();
        return smooth;
    }
    return mesh;
}

Mesh Icosphere(float radius, int subdivisions, const glm::vec4& color, bool flat)
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) {
        p = glm::normalize(p);
    }
    std::vector<std::array<std::uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                                       {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                                                       {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // Each pass makes four faces of one, so the limit of 5 stops at 20480.
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mids;
        auto mid = [&](std::uint32_t a, std::uint32_t b) {
            // Sorting the pair lets both faces at an edge find the same midpoint, whichever way
            // they walk it. Without that the smooth sphere would have duplicate vertices.
            const auto key = std::minmax(a, b);
            auto [it, fresh] = mids.try_emplace(key, static_cast<std::uint32_t>(v.size()));
            if (fresh) {
                // Normalizing pushes the midpoint out onto the unit sphere; radius is applied only
                // at the end.
                v.push_back(glm::normalize(v[a] + v[b]));
            }
            return it->second;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        for (const auto& f : faces) {
            const auto a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
            // Three corner triangles and the middle one, all wound like their parent.
            next.push_back({f[0], a, c});
            next.push_back({f[1], b, a});
            next.push_back({f[2], c, b});
            next.push_back({a, b, c});
        }
        faces.swap(next);
    }
    Builder b;
    if (flat) {
        for (const auto& f : faces) {
            b.FlatTri(v[f[0]] * radius, v[f[1]] * radius, v[f[2]] * radius, color, v[f[0]] + v[f[1]] + v[f[2]]);
        }
        return b.Finish();
    }
    for (const auto& p : v) {
        b.Vertex(p * radius, p, color, {std::atan2(p.z, p.x) / glm::two_pi<float>() + 0.5f, p.y * 0.5f + 0.5f});
    }
    for (const auto& f : faces) {
        // Shared vertices bypass FlatTri, so the winding is checked here against the direction
        // from the centre.
        const glm::vec3 n = glm::cross(v[f[1]] - v[f[0]], v[f[2]] - v[f[0]]);
        if (glm::dot(n, v[f[0]]) >= 0.0f) {
            b.Index(f[0], f[1], f[2]);
        } else {
            b.Index(f[0], f[2], f[1]);
        }
    }
    return b.Finish();
}

Mesh Grid(const glm::vec2& size, int cells, const glm::vec4& color)
{
    // The upper limit means 1025 x 1025 vertices, about a million.
    cells = std::clamp(cells, 1, 1024);
    Builder b;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 uv(static_cast<float>(x) / static_cast<float>(cells), static_cast<float>(z) / static_cast<float>(cells));
            // Centred on the origin. The uv is scaled by size, so it advances by 1 for each unit
            // of length, however many cells there are.
            b.Vertex({(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, {0, 1, 0}, color, uv * size);
        }
    }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // With 2 cells row is 3, so cell (1,1) starts at a = 4 and gives (4, 7, 5) and (5, 7,
            // 8).
            const std::uint32_t a = z * row + x;
            // a -> a+row (+z) -> a+1 (+x) faces up.
            b.Index(a, a + row, a + 1);
            b.Index(a + 1, a + row, a + row + 1);
        }
    }
    return b.Finish();
}

void Transform(Mesh& mesh, const glm::mat4& m)
{
    // The inverse transpose keeps normals square to their surface under uneven scaling: stretching
    // X by 2 turns the direction (1,1,0) into (0.5,1,0). The matrix must be invertible, so no axis
    // may be scaled to zero.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (auto& p : mesh.positions) {
        p = glm::vec3(m * glm::vec4(p, 1.0f));
    }
    for (auto& n : mesh.normals) {
        n = glm::normalize(nm * n);
    }
    // A mirroring matrix turns every triangle inside out; swapping two indices restores the front
    // face.
    if (glm::determinant(glm::mat3(m)) < 0.0f) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
    mesh.MarkChanged();
}

Mesh Merge(const std::vector<std::pair<const Mesh*, glm::mat4>>& parts)
{
    Mesh out;
    for (const auto& [part, matrix] : parts) {
        if (!part) {
            continue;
        }
        // Works on a copy, so the missing attributes can be filled in and the matrix applied
        // without touching the caller's mesh.
        Mesh copy = *part;
        if (copy.normals.size() != copy.positions.size()) {
            copy.RecalculateNormals();
        }
        if (copy.colors.size() != copy.positions.size()) {
            copy.colors.resize(copy.positions.size(), glm::vec4(1.0f));
        }
        if (copy.uvs.size() != copy.positions.size()) {
            copy.uvs.resize(copy.positions.size(), glm::vec2(0.0f));
        }
        Transform(copy, matrix);
        // Taken before the part's vertices are appended: after a part of 24 vertices, index 0 of
        // the next one becomes 24.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        out.positions.insert(out.positions.end(), copy.positions.begin(), copy.positions.end());
        out.normals.insert(out.normals.end(), copy.normals.begin(), copy.normals.end());
        out.colors.insert(out.colors.end(), copy.colors.begin(), copy.colors.end());
        out.uvs.insert(out.uvs.end(), copy.uvs.begin(), copy.uvs.end());
        for (const auto i : copy.indices) {
            out.indices.push_back(base + i);
        }
    }
    out.MarkChanged();
    return out;
}

// Gives each triangle three vertices of its own, so that normals are no longer shared across
// edges. The vertex count becomes the index count: a box of 24 grows to 36. Winding is kept, and
// the normal follows from it.
void MakeFlat(Mesh& mesh)
{
    Mesh flat;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t idx[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const glm::vec3 n = glm::cross(mesh.positions[idx[1]] - mesh.positions[idx[0]], mesh.positions[idx[2]] - mesh.positions[idx[0]]);
        const float len = glm::length(n);
        for (const auto k : idx) {
            flat.positions.push_back(mesh.positions[k]);
            flat.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
            flat.colors.push_back(k < mesh.colors.size() ? mesh.colors[k] : glm::vec4(1.0f));
            flat.uvs.push_back(k < mesh.uvs.size() ? mesh.uvs[k] : glm::vec2(0.0f));
            flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size() - 1));
        }
    }
    mesh = std::move(flat);
    mesh.MarkChanged();
}

void Colorize(Mesh& mesh, const glm::vec4& color) { mesh.SetColor(color); }

void ShadeByHeight(Mesh& mesh, float bottomFactor)
{
    // Uses the stored bounds, so MarkChanged must have run since the positions last changed.
    const Bounds& bounds = mesh.GetBounds();
    if (bounds.Empty()) {
        return;
    }
    // The minimum avoids dividing by zero for a level mesh, where t is 0 and every vertex gets
    // bottomFactor.
    const float h = std::max(bounds.max.y - bounds.min.y, 1e-6f);
    if (mesh.colors.size() != mesh.positions.size()) {
        mesh.colors.resize(mesh.positions.size(), glm::vec4(1.0f));
    }
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float t = (mesh.positions[i].y - bounds.min.y) / h;
        // With bottomFactor 0.6 the bottom is scaled by 0.6, the middle by 0.8 and the top by 1.
        // It multiplies the present colour, so repeated calls add up; alpha is kept.
        const float f = bottomFactor + (1.0f - bottomFactor) * t;
        mesh.colors[i] = glm::vec4(glm::vec3(mesh.colors[i]) * f, mesh.colors[i].a);
    }
    mesh.MarkChanged();
}

}  // namespace tuko::engine::MeshBuilder
