#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace tuko::engine {

// Triangle mesh in memory. Colours are per vertex (white when absent); the GPU copy follows
// the mesh: change the arrays, then MarkChanged().
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh();

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Normals, colours and uvs in 12 bytes a vertex instead of 36, for meshes built ahead and
    // kept until they are first drawn (see PackAttributes). Empty otherwise.
    struct PackedAttributes {
        std::uint32_t normal;  // signed 10-bit x, y, z
        std::uint32_t color;   // 8-bit r, g, b, a
        std::uint32_t uv;      // half-float u, v
    };
    std::vector<PackedAttributes> packed;
    // For a mesh built once and then only drawn: the renderer gives back the arrays as soon as
    // the GPU holds them (the bounds and the triangle count stay). Nothing may read or change
    // the arrays after its first draw.
    bool releaseAfterUpload = false;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.empty() ? _releasedTriangles : indices.size() / 3; }

    // Recomputes bounds and tells the GPU copy to refresh.
    void MarkChanged();
    // Gives back the room the arrays grew into while the mesh was built: for meshes that are
    // built once and kept.
    void Compact();
    // Moves normals, colours and uvs into `packed`, for a mesh that is only drawn from here on.
    // Colours clamp to 0..1; the look is the same to the eye.
    void PackAttributes();
    // A vertex's normal, colour and uv, packed or not (defaults where an array is short).
    struct Attributes {
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec4 color{1.0f};
        glm::vec2 uv{0.0f};
    };
    Attributes AttributesAt(std::size_t vertex) const;
    // Gives the arrays back for good, keeping the bounds and the triangle count.
    void ReleaseArrays();
    bool IsReleased() const { return _releasedTriangles > 0 && indices.empty(); }
    // The ids of released meshes that are gone since the last call: their GPU copies were the
    // last of them and can go too.
    static std::vector<std::uint64_t> TakeReleasedAndGone();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void SetColor(const glm::vec4& color);
    const Bounds& GetBounds() const { return _bounds; }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    Bounds _bounds;
    std::size_t _releasedTriangles = 0;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace tuko::engine
