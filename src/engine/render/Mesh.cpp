/*
 * Keeps a triangle mesh's arrays and identifies their contents to GPU caches by an id and a
 * version. After a change to the arrays, MarkChanged rebuilds the bounds and raises the version.
 * Arrays can be packed, then released; a released mesh that is destroyed leaves its id in a
 * locked, process-wide list, which TakeReleasedAndGone hands over and empties.
 */
#include "engine/render/Mesh.h"

#include <mutex>
#include <utility>

#include <glm/gtc/packing.hpp>

#include "engine/render/Texture.h"

namespace tuko::engine {
namespace {

// `v = {}` would keep the room: assigning an empty list clears without giving anything back.
template <class T>
void GiveBack(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

// Meshes are let go on any thread (a theme's are made on a worker), and some only at exit:
// the list is never destroyed, so a late mesh still finds it.
struct ReleasedAndGone {
    std::mutex lock;
    std::vector<std::uint64_t> ids;
};
ReleasedAndGone& Gone()
{
    static auto* gone = new ReleasedAndGone;
    return *gone;
}

}  // namespace

Mesh::Mesh() : _id(NextResourceId()) {}

Mesh::~Mesh()
{
    if (IsReleased()) {
        ReleasedAndGone& gone = Gone();
        const std::lock_guard lock(gone.lock);
        gone.ids.push_back(_id);
    }
}

std::vector<std::uint64_t> Mesh::TakeReleasedAndGone()
{
    ReleasedAndGone& gone = Gone();
    const std::lock_guard lock(gone.lock);
    return std::exchange(gone.ids, {});
}

// The copy can change apart from the original, so it takes its own id and starts at version 1. The
// released triangle count is left behind: a copy of a released mesh reports zero triangles.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), colors(other.colors), uvs(other.uvs), indices(other.indices),
      packed(other.packed), releaseAfterUpload(other.releaseAfterUpload), _bounds(other._bounds), _id(NextResourceId())
{
}

Mesh& Mesh::operator=(const Mesh& other)
{
    if (this != &other) {
        positions = other.positions;
        normals = other.normals;
        colors = other.colors;
        uvs = other.uvs;
        indices = other.indices;
        packed = other.packed;
        releaseAfterUpload = other.releaseAfterUpload;
        // A count left from this mesh's own earlier release would otherwise show up as triangles
        // when the copied index list is empty.
        _releasedTriangles = 0;
        MarkChanged();
    }
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)), normals(std::move(other.normals)), colors(std::move(other.colors)),
      uvs(std::move(other.uvs)), indices(std::move(other.indices)), packed(std::move(other.packed)), releaseAfterUpload(other.releaseAfterUpload),
      _bounds(other._bounds), _releasedTriangles(other._releasedTriangles), _id(other._id), _version(other._version)
{
    // The husk left behind must never pass for this mesh in a GPU cache.
    other._id = NextResourceId();
    other._bounds = {};
}

Mesh& Mesh::operator=(Mesh&& other) noexcept
{
    if (this != &other) {
        positions = std::move(other.positions);
        normals = std::move(other.normals);
        colors = std::move(other.colors);
        uvs = std::move(other.uvs);
        indices = std::move(other.indices);
        packed = std::move(other.packed);
        releaseAfterUpload = other.releaseAfterUpload;
        _bounds = other._bounds;
        _releasedTriangles = other._releasedTriangles;
        // The id stays, so only a higher version shows that the contents under it were replaced.
        ++_version;
        other._bounds = {};
    }
    return *this;
}

void Mesh::Compact()
{
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    uvs.shrink_to_fit();
    indices.shrink_to_fit();
    packed.shrink_to_fit();
}

void Mesh::PackAttributes()
{
    if (!packed.empty()) {
        return;
    }
    // Filled on the side because AttributesAt prefers `packed`: sizing that first would make it
    // read back zeros instead of the float arrays.
    std::vector<PackedAttributes> attributes(positions.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const Attributes a = AttributesAt(i);
        // A colour channel of 0.5 is stored as 128 and reads back as about 0.502; 1.5 is stored as
        // 255 and reads back as 1.
        attributes[i] = {glm::packSnorm3x10_1x2(glm::vec4(a.normal, 0.0f)), glm::packUnorm4x8(a.color), glm::packHalf2x16(a.uv)};
    }
    packed = std::move(attributes);
    GiveBack(normals);
    GiveBack(colors);
    GiveBack(uvs);
}

Mesh::Attributes Mesh::AttributesAt(std::size_t vertex) const
{
    Attributes a;
    if (vertex < packed.size()) {
        const PackedAttributes& p = packed[vertex];
        a.normal = glm::vec3(glm::unpackSnorm3x10_1x2(p.normal));
        a.color = glm::unpackUnorm4x8(p.color);
        a.uv = glm::unpackHalf2x16(p.uv);
        return a;
    }
    if (vertex < normals.size()) {
        a.normal = normals[vertex];
    }
    if (vertex < colors.size()) {
        a.color = colors[vertex];
    }
    if (vertex < uvs.size()) {
        a.uv = uvs[vertex];
    }
    return a;
}

void Mesh::ReleaseArrays()
{
    // Must come before the index list is emptied: 36 indices leave a count of 12. A second call
    // keeps that 12, as TriangleCount falls back to it.
    _releasedTriangles = TriangleCount();
    GiveBack(positions);
    GiveBack(normals);
    GiveBack(colors);
    GiveBack(uvs);
    GiveBack(indices);
    GiveBack(packed);
}

void Mesh::MarkChanged()
{
    // Rebuilt from the positions alone, so a call after ReleaseArrays would lose the bounds it
    // kept.
    _bounds = {};
    for (const glm::vec3& p : positions) {
        _bounds.Encapsulate(p);
    }
    ++_version;
}

void Mesh::RecalculateNormals()
{
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i];
        const auto b = indices[i + 1];
        const auto c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Left-handed world, clockwise front faces seen from outside: (b-a) x (c-a) points out.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles pull the sum harder.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to
        // normalise and point up.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::SetColor(const glm::vec4& color)
{
    colors.assign(positions.size(), color);
}

}  // namespace tuko::engine
