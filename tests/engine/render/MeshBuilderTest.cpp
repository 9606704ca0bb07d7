/*
 * Checks generated meshes by measuring their geometry instead of comparing exact vertex lists. The
 * helpers walk the index array three entries at a time and return a count of wrongly turned
 * triangles or an area, which the tests hold against zero or a figure worked out by hand. A table
 * of shapes goes through the winding checks first; the later tests look at bounds, covered area
 * and merged parts. The helpers use indices without a range check, so a new shape belongs in that
 * table, where the range is asserted before they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

using namespace tuko::engine;

namespace {

// Every triangle's winding must agree with its vertex normals (front faces seen from outside).
int BadlyWound(const Mesh& m)
{
    int bad = 0;
    // Writing the bound as i + 2 < size avoids an unsigned size - 2, which would wrap round on an
    // empty mesh. One or two leftover indices are ignored.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // A collapsed triangle, such as one with two corners on a lathe's axis, has a zero cross
        // product and so no facing. Without this skip the <= below would count it as bad.
        if (glm::length(face) < 1e-9f) {
            continue;
        }
        // The sum is left unnormalised because only the sign of the dot product matters.
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        bad += glm::dot(face, n) <= 0.0f ? 1 : 0;
    }
    return bad;
}

// For shapes that hold their centre: faces point away from it.
int FacingInwards(const Mesh& m, const glm::vec3& inside)
{
    int bad = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const glm::vec3 centroid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
        // This ignores the normals, so it also catches a mesh whose winding and normals are both
        // turned inwards, which BadlyWound accepts. The small negative tolerance lets collapsed
        // triangles through, as their dot product is 0.
        bad += glm::dot(face, centroid - inside) < -1e-6f ? 1 : 0;
    }
    return bad;
}

// Adds up the upward-facing triangles lying flat at the given height. Overlapping triangles are
// counted twice and gaps not at all, so comparing with the outline's true area shows both
// mistakes.
float TopArea(const Mesh& m, float height)
{
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (std::abs(m.positions[a].y - height) < 1e-5f && std::abs(m.positions[b].y - height) < 1e-5f &&
            std::abs(m.positions[c].y - height) < 1e-5f && m.normals[a].y > 0.9f) {
            // The cross product's length is the parallelogram's area, hence the half.
            area += glm::length(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a])) * 0.5f;
        }
    }
    return area;
}

}  // namespace

TEST(MeshBuilder, EveryShapeIsWoundOutwardsWithMatchingArrays)
{
    const std::vector<glm::vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<glm::vec3> curve = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0.5f, 1}, {2, 1, 2}};
    struct Case {
        std::string name;
        Mesh mesh;
        // Left empty to skip the FacingInwards check, as for the ribbon and the grid.
        std::optional<glm::vec3> inside;
    };
    // Box and icosphere are centred on the origin, while hexagon and prism stand on y = 0, so
    // their inside point is at half height: 0.25 for a height of 0.5.
    const Case cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), glm::vec3(0)},
        {"hexagon", MeshBuilder::Hexagon(1.0f, 0.5f, 0.1f), glm::vec3(0, 0.25f, 0)},
        {"sharp prism", MeshBuilder::Prism(5, 1.0f, 1.0f), glm::vec3(0, 0.5f, 0)},
        {"icosphere", MeshBuilder::Icosphere(1.0f, 2), glm::vec3(0)},
        {"flat icosphere", MeshBuilder::Icosphere(1.0f, 1, glm::vec4(1), true), glm::vec3(0)},
        {"lathe", MeshBuilder::Lathe({{0.0f, 0.0f}, {1.0f, 0.2f}, {0.8f, 1.0f}, {0.0f, 1.2f}}, 12), glm::vec3(0, 0.6f, 0)},
        {"concave extrusion", MeshBuilder::Extrude(lShape, 0.5f, 0.05f), std::nullopt},
        {"tube", MeshBuilder::Tube(curve, 0.2f, 8), std::nullopt},
        {"ribbon", MeshBuilder::Ribbon(curve, 0.3f), std::nullopt},
        {"grid", MeshBuilder::Grid({4, 4}, 4), std::nullopt},
    };
    for (const Case& c : cases) {
        const Mesh& m = c.mesh;
        // An empty mesh would pass each loop below without testing anything, so it stops the test
        // here.
        ASSERT_GT(m.TriangleCount(), 0u) << c.name;
        EXPECT_EQ(m.normals.size(), m.positions.size()) << c.name;
        EXPECT_EQ(m.colors.size(), m.positions.size()) << c.name;
        EXPECT_EQ(m.uvs.size(), m.positions.size()) << c.name;
        for (const auto i : m.indices) {
            // Asserted rather than expected, because BadlyWound and FacingInwards would read past
            // the arrays with a bad index.
            ASSERT_LT(i, m.positions.size()) << c.name;
        }
        EXPECT_EQ(BadlyWound(m), 0) << c.name;
        if (c.inside) {
            EXPECT_EQ(FacingInwards(m, *c.inside), 0) << c.name;
        }
    }
}

TEST(MeshBuilder, HexagonIsFlatToppedWithCornersOnTheXAxis)
{
    const Mesh hex = MeshBuilder::Hexagon(1.0f, 0.4f, 0.0f);
    const Bounds& b = hex.GetBounds();
    EXPECT_NEAR(b.max.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.min.x, -1.0f, 1e-5f);
    EXPECT_NEAR(b.max.z, std::sqrt(3.0f) * 0.5f, 1e-5f);  // flat edge facing north
    EXPECT_NEAR(b.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.max.y, 0.4f, 1e-6f);
    // A regular hexagon of radius 1 has an area of 3 * sqrt(3) / 2, about 2.598.
    EXPECT_NEAR(TopArea(hex, 0.4f), 1.5f * std::sqrt(3.0f), 1e-4f);
}

TEST(MeshBuilder, ConcaveOutlineIsCoveredExactlyOnce)
{
    const std::vector<glm::vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The L is a 2x1 bar plus a 1x1 square, so 3. Bridging the notch between (2, 1) and (1, 2)
    // would give 3.5.
    EXPECT_NEAR(TopArea(MeshBuilder::Extrude(lShape, 0.5f), 0.5f), 3.0f, 1e-4f);
    // The same outline wound the other way gives the same solid.
    std::vector<glm::vec2> reversed(lShape.rbegin(), lShape.rend());
    const Mesh other = MeshBuilder::Extrude(reversed, 0.5f);
    EXPECT_NEAR(TopArea(other, 0.5f), 3.0f, 1e-4f);
    EXPECT_EQ(BadlyWound(other), 0);
}

TEST(MeshBuilder, MergePlacesPartsAndKeepsTheirColours)
{
    Mesh a = MeshBuilder::Box({1, 1, 1}, {1, 0, 0, 1});
    Mesh b = MeshBuilder::Box({1, 1, 1}, {0, 0, 1, 1});
    const Mesh merged = MeshBuilder::Merge({{&a, glm::mat4(1.0f)}, {&b, glm::translate(glm::mat4(1.0f), {5, 0, 0})}});
    EXPECT_EQ(merged.VertexCount(), a.VertexCount() + b.VertexCount());
    EXPECT_EQ(merged.TriangleCount(), a.TriangleCount() + b.TriangleCount());
    // The box reaches 0.5 from its centre, and the second one is moved by 5.
    EXPECT_NEAR(merged.GetBounds().max.x, 5.5f, 1e-5f);
    // Parts are appended in the order given, so the last vertex belongs to the blue box.
    EXPECT_EQ(merged.colors.back(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(BadlyWound(merged), 0);
    // A mirroring matrix flips windings so faces still point out.
    const Mesh mirrored = MeshBuilder::Merge({{&a, glm::scale(glm::mat4(1.0f), {-1, 1, 1})}});
    // Scaling x by -1 reverses the cross product of a triangle relative to its mirrored normals.
    // With the index order left as it was, BadlyWound would report the box's triangles.
    EXPECT_EQ(BadlyWound(mirrored), 0);
}
