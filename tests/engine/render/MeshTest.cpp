/*
 * Checks Mesh's three states: full attribute arrays, one packed array, and released with no arrays
 * at all. Packing may round normals, colours and uvs a little but must leave positions and
 * triangles alone; releasing must still answer for bounds and triangle count.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/MeshBuilder.h"

using namespace tuko::engine;

namespace {

// Packing keeps every vertex's look within what the eye can tell, the geometry exactly, and
// copies and moves carry the packed form along.
TEST(Mesh, PackedAttributesReadBackAsTheyWereWithin8Bits)
{
    Mesh mesh = MeshBuilder::Box({0.4f, 0.2f, 0.6f}, {0.2f, 0.7f, 0.9f, 1.0f});
    mesh.colors[0] = {1.7f, -0.2f, 0.5f, 1.0f};  // out of range: clamps
    // Both values lie outside 0 to 1 and must come back nearly unchanged: uvs are not clamped as
    // colours are.
    mesh.uvs.assign(mesh.positions.size(), glm::vec2(2.125f, -0.3f));
    // Kept for comparison, since packing empties the arrays it reads.
    const Mesh before = mesh;
    mesh.PackAttributes();
    // Capacity and not size, because a vector that is merely cleared keeps its memory.
    EXPECT_EQ(mesh.normals.capacity() + mesh.colors.capacity() + mesh.uvs.capacity(), 0u);  // the room goes back
    ASSERT_EQ(mesh.packed.size(), before.positions.size());
    EXPECT_EQ(mesh.positions, before.positions);
    EXPECT_EQ(mesh.TriangleCount(), before.TriangleCount());
    const Mesh copy = mesh;
    for (std::size_t i = 0; i < before.positions.size(); ++i) {
        const Mesh::Attributes a = copy.AttributesAt(i);
        const glm::vec4 expected = glm::clamp(before.colors[i], 0.0f, 1.0f);
        EXPECT_LT(glm::length(a.normal - before.normals[i]), 0.005f) << i;
        EXPECT_LT(glm::length(a.color - expected), 0.005f) << i;
        EXPECT_LT(glm::length(a.uv - before.uvs[i]), 0.002f) << i;
    }
}

TEST(Mesh, ReleasingGivesTheRoomBackAndKeepsBoundsAndTriangles)
{
    Mesh mesh = MeshBuilder::Box({0.4f, 0.2f, 0.6f});
    mesh.PackAttributes();
    const std::size_t triangles = mesh.TriangleCount();
    // Taken while the positions exist; after the release the mesh has to answer from what it
    // remembered.
    const Bounds bounds = mesh.GetBounds();
    mesh.ReleaseArrays();
    EXPECT_TRUE(mesh.IsReleased());
    EXPECT_EQ(mesh.TriangleCount(), triangles);
    EXPECT_EQ(mesh.GetBounds().max, bounds.max);
    EXPECT_EQ(mesh.positions.capacity() + mesh.indices.capacity() + mesh.packed.capacity(), 0u);
}

TEST(Mesh, AttributesDefaultWhereAnArrayIsShort)
{
    Mesh mesh;
    mesh.positions = {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    mesh.indices = {0, 1, 2};
    // Only positions and indices are filled, so vertex 1 gets an upward normal, opaque white and a
    // zero uv.
    const Mesh::Attributes a = mesh.AttributesAt(1);
    EXPECT_EQ(a.normal, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(a.color, glm::vec4(1.0f));
    EXPECT_EQ(a.uv, glm::vec2(0.0f));
}

}  // namespace
