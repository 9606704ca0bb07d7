/*
 * Builds the scenery meshes: decorations that cover one or more sides of a tile, small extras such
 * as reeds and rocks, larger objects standing by themselves, and simple creatures. Helpers such as
 * Pine or House return loose MeshParts, which the entry points combine and bake into one mesh.
 * DecorationMesh looks the model up in the table from Builders, and most entries there pass a main
 * piece, and perhaps a companion, to Spread for layout around the tile. Colours come from the
 * theme palette or are fixed in place. Variation comes from Jitter, which depends on its arguments
 * alone, so the same request gives the same shape again.
 */
#include "content/models/DecorationMeshes.h"

#include <cmath>
#include <functional>
#include <map>

#include "content/models/MeshParts.h"

namespace tuko::models {

namespace {

using engine::Mesh;
namespace MB = engine::MeshBuilder;

// Small steady jitter for hand-placed variety.
float Jitter(unsigned seed, int i)
{
    // Hashes seed and index with unsigned arithmetic, where overflow wraps by definition. The low
    // 16 bits divided by 65536 give a value from 0 up to but not including 1. Callers add offsets
    // to the index to get separate values for angle, height and shade, though ranges may overlap:
    // index 0 with offset 3 gives the same value as index 3 with none.
    std::uint32_t h = seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65536.0f;
}

Mesh Cone(float radius, float height, int sides, const glm::vec4& color, float baseY = 0.0f)
{
    // The profile runs from the rim straight to the tip and has no point on the axis at the base.
    // baseY lifts the cone within its own mesh, which lets callers stack tiers without another
    // transform.
    return MB::Lathe({{radius, baseY}, {0.0f, baseY + height}}, sides, color, true);
}

MeshParts GrassTuft(const glm::vec4& color, unsigned seed)
{
    MeshParts parts;
    for (int i = 0; i < 4; ++i) {
        // Blades stand a quarter turn apart, plus up to 40 degrees of jitter. SideDirection counts
        // in sides of 60 degrees, hence a / 60: blade 1 starts at 90 degrees, which is side 1.5.
        const float a = 90.0f * static_cast<float>(i) + 40.0f * Jitter(seed, i);
        const float r = 0.04f + 0.03f * Jitter(seed, i + 9);
        glm::mat4 m = At(SideDirection(a / 60.0f) * r, a);
        // glm::rotate multiplies on the right, so the lean is applied in the blade's own frame
        // before it is turned and moved. The blades therefore lean different ways instead of all
        // in one direction.
        m = glm::rotate(m, glm::radians(12.0f), glm::vec3(1, 0, 0));
        parts.Add(Cone(0.028f, 0.12f + 0.06f * Jitter(seed, i + 3), 3, Shade(color, 0.9f + 0.2f * Jitter(seed, i + 5))), m);
    }
    return parts;
}

MeshParts Flowers(const ThemePalette& p, unsigned seed)
{
    MeshParts parts;
    for (int i = 0; i < 3; ++i) {
        // Two sides are 120 degrees, so the three stems share the circle evenly before the jitter
        // adds up to one more side, or 60 degrees.
        const glm::vec3 at = SideDirection(static_cast<float>(i) * 2.0f + Jitter(seed, i)) * 0.07f;
        const float h = 0.1f + 0.05f * Jitter(seed, i + 4);
        parts.Add(MB::Prism(4, 0.008f, h, 0.0f, Shade(p.foliage, 0.85f)), At(at));
        parts.Add(MB::Icosphere(0.035f, 0, i == 1 ? p.accentAlt : p.accent, true), At(at + glm::vec3(0, h, 0)));
        // The pale heart reaches 0.025 + 0.012 = 0.037 above the blossom's centre, barely past the
        // blossom's radius of 0.035. A lower offset would bury it.
        parts.Add(MB::Icosphere(0.012f, 0, Rgb(0xfff6c8), true), At(at + glm::vec3(0, h + 0.025f, 0)));
    }
    // The shifted seed keeps the tuft from following the same jitter sequence as the flowers.
    parts.Add(GrassTuft(p.foliage, seed + 7), At({0.0f, 0.0f, 0.0f}, 0.0f, glm::vec3(0.7f)));
    return parts;
}

MeshParts Stones(const glm::vec4& color, unsigned seed)
{
    MeshParts parts;
    for (int i = 0; i < 3; ++i) {
        // A unit sphere is scaled down to between 0.05 and 0.085 and flattened. Its centre stays
        // at y = 0, so the lower half is sunk in the ground and the stone doesn't seem to hover.
        const float s = 0.05f + 0.035f * Jitter(seed, i);
        parts.Add(MB::Icosphere(1.0f, 0, Shade(color, 0.9f + 0.15f * Jitter(seed, i + 2)), true),
                  At(SideDirection(static_cast<float>(i) * 2.0f) * 0.06f, 37.0f * static_cast<float>(i),
                     {s * 1.2f, s * 0.7f, s}));
    }
    return parts;
}

MeshParts Bush(const glm::vec4& color, const glm::vec4& alt, float scale)
{
    MeshParts parts;
    // Offsets and radii share the scale, so the three lumps overlap equally at any size. The same
    // holds for the trees below.
    parts.Add(MB::Icosphere(0.13f * scale, 1, color, true), At({0.0f, 0.08f * scale, 0.0f}));
    parts.Add(MB::Icosphere(0.09f * scale, 1, alt, true), At({0.09f * scale, 0.06f * scale, 0.05f * scale}));
    parts.Add(MB::Icosphere(0.08f * scale, 1, Shade(color, 0.9f), true), At({-0.08f * scale, 0.05f * scale, -0.06f * scale}));
    return parts;
}

MeshParts RoundTree(const ThemePalette& p, const glm::vec4& leaves, const glm::vec4& leavesAlt, float scale)
{
    MeshParts parts;
    parts.Add(MB::Prism(6, 0.035f * scale, 0.22f * scale, 0.0f, p.trunk));
    // The crown's underside is at 0.3 - 0.17 = 0.13, well below the trunk's top at 0.22, so the
    // two always join.
    parts.Add(MB::Icosphere(0.17f * scale, 1, leaves, true), At({0.0f, 0.3f * scale, 0.0f}));
    parts.Add(MB::Icosphere(0.11f * scale, 1, leavesAlt, true), At({0.06f * scale, 0.42f * scale, 0.03f * scale}));
    return parts;
}

MeshParts Pine(const ThemePalette& p, float scale, bool snowy)
{
    MeshParts parts;
    parts.Add(MB::Prism(5, 0.03f * scale, 0.12f * scale, 0.0f, p.trunk));
    const glm::vec4 green = p.foliage;
    for (int i = 0; i < 3; ++i) {
        // The tiers narrow from 0.17 to 0.13 to 0.09 and start 0.11 apart while being 0.18 tall,
        // so each upper one sits 0.07 deep in the one below. The trunk ends at 0.12, just inside
        // the lowest tier, which starts at 0.1.
        const float r = (0.17f - 0.04f * static_cast<float>(i)) * scale;
        const float y = (0.1f + 0.11f * static_cast<float>(i)) * scale;
        parts.Add(Cone(r, 0.18f * scale, 7, Shade(green, 1.0f + 0.06f * static_cast<float>(i)), y));
        if (snowy) {
            // The cap shares the tier's tip, since 0.1 + 0.08 = 0.18. At its base the green cone
            // has narrowed to 1 - 0.1 / 0.18 = 0.444 of r, so 0.45 keeps the snow just outside it.
            // Changing one of these numbers alone would hide the cap or leave it floating.
            parts.Add(Cone(r * 0.45f, 0.08f * scale, 7, Rgb(0xf7fbff), y + 0.1f * scale));
        }
    }
    return parts;
}

MeshParts Palm(const ThemePalette& p, float scale, float lean)
{
    MeshParts parts;
    std::vector<glm::vec3> trunk;
    for (int i = 0; i <= 5; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        // Squaring t keeps the foot upright and puts most of the bend near the top. The sign of
        // lean picks the direction: with lean 1 and scale 1 the top ends 0.12 to the side and 0.42
        // up.
        trunk.push_back({lean * t * t * 0.12f * scale, t * 0.42f * scale, 0.0f});
    }
    parts.Add(MB::Tube(trunk, 0.026f * scale, 5, p.trunk));
    const glm::vec3 top = trunk.back();
    for (int i = 0; i < 5; ++i) {
        const float a = 72.0f * static_cast<float>(i);
        const glm::vec3 d = SideDirection(a / 60.0f);
        // A leaf climbs 0.03 above the trunk's top and then droops to 0.05 below it, so three
        // points are enough for an arch.
        std::vector<glm::vec3> leaf = {top, top + d * (0.12f * scale) + glm::vec3(0, 0.03f * scale, 0),
                                       top + d * (0.22f * scale) - glm::vec3(0, 0.05f * scale, 0)};
        parts.Add(MB::Ribbon(leaf, 0.07f * scale, {0, 1, 0}, i % 2 ? p.foliage : p.foliageAlt));
    }
    parts.Add(MB::Icosphere(0.03f * scale, 0, Shade(p.trunk, 0.8f), true), At(top - glm::vec3(0, 0.02f, 0)));
    return parts;
}

MeshParts House(const ThemePalette& p, float scale, bool chimney)
{
    MeshParts parts;
    parts.Add(MB::Box({0.26f * scale, 0.2f * scale, 0.22f * scale}, p.wall), At({0.0f, 0.1f * scale, 0.0f}));
    // The roof is a four-sided cone, turned 45 degrees to bring its faces parallel to the walls.
    // Its radius of 0.22 goes to the corners, so a face lies 0.22 * cos 45 = 0.156 out, past the
    // wall's half width of 0.13, which makes the eaves.
    parts.Add(MB::Lathe({{0.22f * scale, 0.0f}, {0.0f, 0.17f * scale}}, 4, p.roof, true),
              At({0.0f, 0.2f * scale, 0.0f}, 45.0f, {1.0f, 1.0f, 0.85f}));
    // The wall's front is at 0.11, and the panel's centre at 0.111 leaves a thin layer standing
    // out. Flush surfaces would flicker against each other.
    parts.Add(MB::Box({0.06f * scale, 0.1f * scale, 0.01f}, Shade(p.trunk, 0.9f)), At({0.0f, 0.05f * scale, 0.111f * scale}));
    parts.Add(MB::Box({0.05f * scale, 0.05f * scale, 0.01f}, Rgb(0xfff1b0)), At({0.08f * scale, 0.12f * scale, 0.111f * scale}));
    if (chimney) {
        parts.Add(MB::Box({0.04f * scale, 0.1f * scale, 0.04f * scale}, p.rock), At({0.07f * scale, 0.32f * scale, -0.03f * scale}));
    }
    return parts;
}

MeshParts Fence(const ThemePalette& p, float fromSide, float toSide)
{
    MeshParts parts;
    const glm::vec4 wood = Shade(p.trunk, 1.25f);
    const int posts = 4;
    std::vector<glm::vec3> rail;
    for (int i = 0; i < posts; ++i) {
        // Dividing by posts - 1 puts the first post on fromSide and the last on toSide, so posts
        // must be at least 2. Sides may be fractional or negative.
        const float s = fromSide + (toSide - fromSide) * static_cast<float>(i) / static_cast<float>(posts - 1);
        const glm::vec3 at = SideDirection(s) * 0.68f;
        parts.Add(MB::Box({0.03f, 0.13f, 0.03f}, wood), At(at + glm::vec3(0, 0.065f, 0)));
        rail.push_back(at + glm::vec3(0, 0.09f, 0));
    }
    parts.Add(MB::Tube(rail, 0.012f, 4, wood, true));
    // The rail's points are reused for the second rail by lowering them from 0.09 to 0.045, which
    // works because the first tube has already been built.
    for (glm::vec3& r : rail) {
        r.y -= 0.045f;
    }
    parts.Add(MB::Tube(rail, 0.012f, 4, wood, true));
    return parts;
}

// Decorations are authored small and scaled up together, so the layout radii stay put.
constexpr float DecorationScale = 1.6f;

// The sides a decoration of `size` covers: 0, 5, 4, ... (counter-clockwise from side 0).
float CoveredSide(int k) { return static_cast<float>(-k); }
// The middle of the covered run, in sides: 0 for size 1, -0.5 for size 2 (between two sides) and
// -1 for size 3 (exactly on one).
float MiddleSide(int size) { return -0.5f * static_cast<float>(size - 1); }

using Builder = std::function<MeshParts(int size, const ThemePalette& p)>;

// One element for the middle of the run, smaller companions on the other covered sides.
MeshParts Spread(int size, const MeshParts& main, const std::function<MeshParts(int)>& companion, float radius)
{
    // The scale s enlarges the pieces but not the radii, which are given in final tile units. A
    // single-sided decoration goes to the centre of the tile, and neither radius nor companion is
    // used then.
    MeshParts parts;
    const glm::vec3 s(DecorationScale);
    if (size == 1) {
        parts.Add(main, At({0.0f, 0.0f, 0.0f}, 0.0f, s));
        return parts;
    }
    parts.Add(main, At(SideDirection(MiddleSide(size)) * radius, 60.0f * MiddleSide(size), s));
    if (companion) {
        for (int k = 0; k < size; ++k) {
            // With an odd size the middle falls on a covered side, where the main piece already
            // stands: for size 3 that is k = 1. With an even size it falls between two sides, so
            // nothing is skipped. Comparing floats for equality works because these small whole
            // numbers are exact.
            if (size % 2 == 1 && static_cast<float>(-k) == MiddleSide(size)) {
                continue;
            }
            // Companions sit 0.12 further out than the main piece and turn with their side, 60
            // degrees for each step.
            parts.Add(companion(k), At(SideDirection(CoveredSide(k)) * (radius + 0.12f), 60.0f * CoveredSide(k), s));
        }
    }
    return parts;
}

const std::map<std::string, Builder>& Builders()
{
    // Built on the first call and shared from then on. The keys are the model names that
    // DecorationMesh looks up. Companion lambdas may hold p by reference because Spread calls them
    // before it returns; one that was stored for later would be left with a dangling reference.
    static const std::map<std::string, Builder> builders = {
        {"grass", [](int size, const ThemePalette& p) {
             // The companion seeds start at a base and add k, so that neighbouring tufts differ.
             // Other entries use bases of their own for the same reason.
             return Spread(size, GrassTuft(p.foliage, 3), [&p](int k) { return GrassTuft(p.foliageAlt, 11u + static_cast<unsigned>(k)); }, 0.55f);
         }},
        {"dune_grass", [](int size, const ThemePalette&) {
             return Spread(size, GrassTuft(Rgb(0xb9c97a), 5), [](int k) { return GrassTuft(Rgb(0xa7bd6c), 21u + static_cast<unsigned>(k)); }, 0.55f);
         }},
        {"ash_grass", [](int size, const ThemePalette&) {
             return Spread(size, GrassTuft(Rgb(0x8f9a80), 6), [](int k) { return GrassTuft(Rgb(0x7d8674), 31u + static_cast<unsigned>(k)); }, 0.55f);
         }},
        {"flowers", [](int size, const ThemePalette& p) {
             return Spread(size, Flowers(p, 4), [&p](int k) { return Flowers(p, 40u + static_cast<unsigned>(k)); }, 0.55f);
         }},
        {"stones", [](int size, const ThemePalette& p) {
             return Spread(size, Stones(p.rock, 2), [&p](int k) { return Stones(p.rock, 50u + static_cast<unsigned>(k)); }, 0.55f);
         }},
        {"shells", [](int size, const ThemePalette&) {
             MeshParts s;
             s.Add(MB::Lathe({{0.04f, 0.0f}, {0.025f, 0.02f}, {0.0f, 0.03f}}, 7, Rgb(0xf7c6c0), true), At({0.02f, 0, 0.01f}, 0, {1, 1, 1.3f}));
             s.Add(MB::Lathe({{0.03f, 0.0f}, {0.0f, 0.035f}}, 5, Rgb(0xfff0da), true), At({-0.04f, 0, -0.02f}));
             // A null companion tells Spread to place just the main piece, whatever the size.
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"mushrooms", [](int size, const ThemePalette& p) {
             MeshParts s;
             for (int i = 0; i < 3; ++i) {
                 const glm::vec3 at = SideDirection(static_cast<float>(i) * 2.0f) * 0.05f;
                 // Only the middle mushroom is taller, 0.07 against 0.05, and it also gets the
                 // other accent colour. The cap is placed at h, so it follows the stem.
                 const float h = 0.05f + 0.02f * static_cast<float>(i % 2);
                 s.Add(MB::Prism(5, 0.012f, h, 0.0f, Rgb(0xf6eedd)), At(at));
                 s.Add(MB::Lathe({{0.045f, 0.0f}, {0.035f, 0.02f}, {0.0f, 0.03f}}, 7, i == 1 ? p.accentAlt : p.accent, true),
                       At(at + glm::vec3(0, h, 0)));
             }
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"leaf_pile", [](int size, const ThemePalette& p) {
             MeshParts s;
             for (int i = 0; i < 4; ++i) {
                 // The low spheres lie a quarter turn apart, because 1.5 sides are 90 degrees, and
                 // are flattened to about a third of their height.
                 s.Add(MB::Icosphere(0.06f, 0, i % 2 ? p.foliage : p.foliageAlt, true),
                       At(SideDirection(static_cast<float>(i) * 1.5f) * 0.05f, 20.0f * static_cast<float>(i), {1.0f, 0.35f, 0.8f}));
             }
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"snow_mound", [](int size, const ThemePalette&) {
             MeshParts s;
             s.Add(MB::Icosphere(0.12f, 1, Rgb(0xfafdff), true), At({0, 0, 0}, 0, {1.0f, 0.45f, 0.85f}));
             s.Add(MB::Icosphere(0.07f, 0, Rgb(0xeef5fb), true), At({0.08f, 0, 0.04f}, 0, {1.0f, 0.5f, 1.0f}));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"crystals", [](int size, const ThemePalette& p) {
             MeshParts s;
             for (int i = 0; i < 3; ++i) {
                 glm::mat4 m = At(SideDirection(static_cast<float>(i) * 2.0f) * 0.04f, 40.0f * static_cast<float>(i));
                 // The taller a crystal, the more it leans: 10, 18 and 26 degrees for heights of
                 // 0.16, 0.20 and 0.24.
                 m = glm::rotate(m, glm::radians(10.0f + 8.0f * static_cast<float>(i)), glm::vec3(1, 0, 0));
                 s.Add(MB::Lathe({{0.03f, 0.0f}, {0.03f, 0.1f + 0.04f * static_cast<float>(i)}, {0.0f, 0.16f + 0.04f * static_cast<float>(i)}}, 5,
                                 i == 1 ? p.accent : p.accentAlt, true),
                       m);
             }
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"haystack", [](int size, const ThemePalette&) {
             MeshParts s;
             s.Add(MB::Lathe({{0.1f, 0.0f}, {0.09f, 0.08f}, {0.05f, 0.14f}, {0.0f, 0.16f}}, 9, Rgb(0xf0cf6a), true));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"pumpkins", [](int size, const ThemePalette&) {
             MeshParts s;
             s.Add(MB::Icosphere(0.07f, 1, Rgb(0xf08a2c), true), At({0, 0.045f, 0}, 0, {1.0f, 0.7f, 1.0f}));
             s.Add(MB::Prism(4, 0.01f, 0.03f, 0.0f, Rgb(0x6b8a3a)), At({0, 0.085f, 0}));
             s.Add(MB::Icosphere(0.045f, 1, Rgb(0xf6a23c), true), At({0.09f, 0.03f, 0.03f}, 0, {1.0f, 0.7f, 1.0f}));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"snowman", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Icosphere(0.07f, 1, Rgb(0xfafdff), true), At({0, 0.06f, 0}));
             s.Add(MB::Icosphere(0.05f, 1, Rgb(0xfafdff), true), At({0, 0.16f, 0}));
             // The cone is built upright, so it is first turned to point along +z and then moved
             // to the face. Its base at z = 0.045 is inside the head's radius of 0.05, which hides
             // the open end.
             s.Add(Cone(0.012f, 0.05f, 4, Rgb(0xf08a2c)), At({0, 0.16f, 0.045f}) * glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0)));
             s.Add(MB::Prism(8, 0.035f, 0.05f, 0.0f, p.roof), At({0, 0.2f, 0}));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"banner", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Prism(5, 0.01f, 0.3f, 0.0f, Shade(p.trunk, 0.8f)));
             // The cloth is 0.12 wide and centred at z = 0.06, so one edge meets the pole at z = 0
             // and it flies to one side.
             s.Add(MB::Box({0.005f, 0.09f, 0.12f}, p.accent), At({0, 0.24f, 0.06f}));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"bush", [](int size, const ThemePalette& p) {
             return Spread(size, Bush(p.foliage, p.foliageAlt, 1.0f), nullptr, 0.5f);
         }},
        {"round_tree", [](int size, const ThemePalette& p) {
             return Spread(size, RoundTree(p, p.foliage, p.foliageAlt, 1.1f), [&p](int k) { return GrassTuft(p.foliage, 70u + static_cast<unsigned>(k)); }, 0.5f);
         }},
        {"autumn_tree", [](int size, const ThemePalette& p) {
             return Spread(size, RoundTree(p, p.foliage, p.accentAlt, 1.1f), [&p](int) { return Bush(p.foliageAlt, p.foliage, 0.5f); }, 0.5f);
         }},
        {"dead_tree", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Tube({{0, 0, 0}, {0.01f, 0.18f, 0}, {0.0f, 0.3f, 0.02f}}, 0.025f, 5, p.trunk));
             s.Add(MB::Tube({{0.0f, 0.16f, 0}, {0.08f, 0.24f, 0.02f}}, 0.012f, 4, p.trunk));
             s.Add(MB::Tube({{0.0f, 0.22f, 0.01f}, {-0.07f, 0.3f, -0.02f}}, 0.01f, 4, p.trunk));
             return Spread(size, s, [&p](int k) { return Stones(p.rock, 90u + static_cast<unsigned>(k)); }, 0.5f);
         }},
        {"pine", [](int size, const ThemePalette& p) {
             // Snow caps follow the ground colour: they appear when the blue channel of groundTop
             // is above 0.9. Changing a palette's ground colour can therefore add or remove snow
             // on the trees.
             return Spread(size, Pine(p, 1.0f, p.groundTop.b > 0.9f), nullptr, 0.5f);
         }},
        {"pine_stand", [](int size, const ThemePalette& p) {
             // Companions alternate between scales of 0.75 and 0.85, smaller than the main tree's
             // 1.25, so the stand has a clear centre.
             return Spread(size, Pine(p, 1.25f, p.groundTop.b > 0.9f), [&p](int k) { return Pine(p, 0.75f + 0.1f * static_cast<float>(k % 2), p.groundTop.b > 0.9f); }, 0.45f);
         }},
        {"palm", [](int size, const ThemePalette& p) {
             return Spread(size, Palm(p, 1.0f, 1.0f), [](int k) { return GrassTuft(Rgb(0xb9c97a), 80u + static_cast<unsigned>(k)); }, 0.5f);
         }},
        {"palm_grove", [](int size, const ThemePalette& p) {
             // Companions lean alternately left and right by the parity of k, which keeps the
             // grove from looking like copies of one palm.
             return Spread(size, Palm(p, 0.95f, -1.0f), [&p](int k) { return Palm(p, 0.7f, k % 2 ? 1.0f : -1.0f); }, 0.45f);
         }},
        {"cottage", [](int size, const ThemePalette& p) {
             return Spread(size, House(p, 1.15f, true), [&p](int k) { return k % 2 ? Flowers(p, 60u + static_cast<unsigned>(k)) : Bush(p.foliage, p.foliageAlt, 0.6f); }, 0.45f);
         }},
        {"cabin", [](int size, const ThemePalette& p) {
             // Passes true for snow directly, so these pines are white under any palette, unlike
             // those of the pine entries.
             return Spread(size, House(p, 1.1f, true), [&p](int) { return Pine(p, 0.7f, true); }, 0.45f);
         }},
        {"hut", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Prism(8, 0.12f, 0.14f, 0.0f, p.wall));
             // The cone's base is lifted to 0.14, the height of the wall, and its radius of 0.17
             // overhangs the wall's 0.12.
             s.Add(Cone(0.17f, 0.16f, 8, Rgb(0xd9b46a), 0.14f));
             return Spread(size, s, [&p](int k) { return Palm(p, 0.6f, k % 2 ? 1.0f : -1.0f); }, 0.45f);
         }},
        {"windmill", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Lathe({{0.11f, 0.0f}, {0.08f, 0.32f}, {0.0f, 0.42f}}, 8, p.wall, true));
             s.Add(Cone(0.1f, 0.12f, 8, p.roof, 0.3f));
             for (int i = 0; i < 4; ++i) {
                 glm::mat4 m = At({0.0f, 0.34f, 0.1f});
                 // Read the product from right to left: the sail is shifted up by half its 0.22
                 // length so that one end lies at the origin, then turned about z, then moved to
                 // the hub. Turning before shifting would spin it about its middle. The hub's z of
                 // 0.1 clears the tower, which is narrower at that height.
                 m = glm::rotate(m, glm::radians(45.0f + 90.0f * static_cast<float>(i)), glm::vec3(0, 0, 1));
                 s.Add(MB::Box({0.03f, 0.22f, 0.01f}, Rgb(0xf4ecdc)), m * At({0.0f, 0.11f, 0.0f}));
             }
             return Spread(size, s, [&p](int k) { return Bush(p.foliage, p.foliageAlt, 0.45f + 0.05f * static_cast<float>(k)); }, 0.45f);
         }},
        {"ruvo_tower", [](int size, const ThemePalette& p) {
             MeshParts s;
             s.Add(MB::Prism(6, 0.11f, 0.36f, 0.01f, p.rock));
             // The pieces are stacked by matching heights: the wall ends at 0.36 where the roof
             // begins, the roof's tip at 0.52 is the foot of the pole, and the flag hangs near the
             // pole's top at 0.66. Changing one height means moving everything above it.
             s.Add(Cone(0.14f, 0.16f, 6, p.roof, 0.36f));
             s.Add(MB::Box({0.04f, 0.06f, 0.01f}, Rgb(0xffc870)), At({0.0f, 0.24f, 0.1f}));
             s.Add(MB::Prism(4, 0.008f, 0.14f, 0.0f, p.trunk), At({0.0f, 0.52f, 0.0f}));
             s.Add(MB::Box({0.005f, 0.05f, 0.08f}, p.accent), At({0.0f, 0.63f, 0.04f}));
             return Spread(size, s, [&p](int k) { return Stones(p.rock, 120u + static_cast<unsigned>(k)); }, 0.45f);
         }},
        {"fence", [](int size, const ThemePalette& p) {
             // Runs along the rim of the covered sides.
             MeshParts s = Fence(p, 0.35f, 0.35f - static_cast<float>(size) + 0.3f);
             // A fence for one side is a short straight piece at the tile's centre, and s is
             // dropped. For larger sizes s is used: size 2 runs from side 0.35 to 0.35 - 2 + 0.3 =
             // -1.35, stopping 0.15 short of the edge of the run at both ends. Neither goes
             // through Spread, so DecorationScale doesn't apply and the measures here are final.
             if (size == 1) {
                 MeshParts small;
                 small.Add(MB::Box({0.03f, 0.13f, 0.03f}, Shade(p.trunk, 1.25f)), At({-0.06f, 0.065f, 0}));
                 small.Add(MB::Box({0.03f, 0.13f, 0.03f}, Shade(p.trunk, 1.25f)), At({0.06f, 0.065f, 0}));
                 small.Add(MB::Box({0.16f, 0.025f, 0.02f}, Shade(p.trunk, 1.25f)), At({0, 0.09f, 0}));
                 return small;
             }
             return s;
         }},
        {"driftwood", [](int size, const ThemePalette&) {
             MeshParts s;
             s.Add(MB::Tube({{-0.12f, 0.025f, 0.0f}, {0.0f, 0.03f, 0.03f}, {0.13f, 0.025f, 0.0f}}, 0.025f, 5, Rgb(0xb9a48a)));
             s.Add(MB::Tube({{-0.05f, 0.02f, -0.06f}, {0.06f, 0.02f, -0.08f}}, 0.016f, 5, Rgb(0xa89478)));
             return Spread(size, s, nullptr, 0.55f);
         }},
        {"grove", [](int size, const ThemePalette& p) {
             MeshParts s;
             for (int k = 0; k < size; ++k) {
                 const float scale = 0.85f + 0.25f * static_cast<float>(k % 2);
                 // One tree stands on each covered side, so even a grove of size 1 is off-centre
                 // at radius 0.58. Since Spread isn't used, DecorationScale has to be applied
                 // here.
                 s.Add(RoundTree(p, p.foliage, p.foliageAlt, scale), At(SideDirection(CoveredSide(k)) * 0.58f, 20.0f * static_cast<float>(k), glm::vec3(DecorationScale)));
             }
             return s;
         }},
        {"crag", [](int size, const ThemePalette& p) {
             MeshParts s;
             for (int k = 0; k < size; ++k) {
                 // The remainder cycles through 0, 1 and 2, giving heights of 0.18, 0.28 and 0.38
                 // before scaling, so neighbouring rocks differ without any random numbers.
                 const float h = 0.18f + 0.1f * static_cast<float>((k * 7) % 3);
                 s.Add(MB::Lathe({{0.13f, 0.0f}, {0.08f, h}, {0.0f, h + 0.05f}}, 5, Shade(p.rock, 0.9f + 0.05f * static_cast<float>(k % 3)), true),
                       At(SideDirection(CoveredSide(k)) * 0.58f, 17.0f * static_cast<float>(k), glm::vec3(DecorationScale)));
             }
             s.Add(MB::Lathe({{0.04f, 0.0f}, {0.0f, 0.12f}}, 5, p.accentAlt, true), At(SideDirection(MiddleSide(size)) * 0.4f));
             return s;
         }},
    };
    return builders;
}

}  // namespace

engine::Mesh DecorationMesh(const std::string& model, int size, const ThemePalette& palette)
{
    const auto& builders = Builders();
    const auto it = builders.find(model);
    // An unknown model name isn't an error: it gives a plain pile of stones, laid out for the same
    // size.
    MeshParts parts = it != builders.end() ? it->second(size, palette) : Spread(size, Stones(palette.rock, 1), nullptr, 0.55f);
    engine::Mesh mesh = parts.Build();
    // Shading works on the baked mesh, so it covers the full height of the decoration rather than
    // one part at a time. MarkChanged comes last, once the colours are final.
    engine::MeshBuilder::ShadeByHeight(mesh, 0.85f);
    mesh.MarkChanged();
    return mesh;
}

engine::Mesh RockCluster(const ThemePalette& palette, int count, float spread, unsigned seed)
{
    // Spaces count rocks evenly around a ring of radius spread: six sides make the full circle, so
    // a count of 4 gives sides 0, 1.5, 3 and 4.5. With a count of 0 the loop, and with it the
    // division, is never reached, and the mesh is built from no parts.
    MeshParts parts;
    for (int i = 0; i < count; ++i) {
        const float s = 0.05f + 0.04f * Jitter(seed, i);
        parts.Add(MB::Icosphere(1.0f, 0, Shade(palette.rock, 0.85f + 0.2f * Jitter(seed, i + 3)), true),
                  At(SideDirection(6.0f * static_cast<float>(i) / static_cast<float>(count)) * spread,
                     50.0f * static_cast<float>(i), {s * 1.3f, s, s * 1.1f}));
    }
    return parts.Build();
}

engine::Mesh Reeds(const ThemePalette& palette)
{
    MeshParts parts;
    for (int i = 0; i < 5; ++i) {
        // Five stems at 1.2 sides, or 72 degrees, close the circle. Alternating radii of 0.02 and
        // 0.035 and a height cycle of 0.16, 0.21 and 0.26 break up the regularity.
        const glm::vec3 at = SideDirection(1.2f * static_cast<float>(i)) * (0.02f + 0.015f * static_cast<float>(i % 2));
        const float h = 0.16f + 0.05f * static_cast<float>(i % 3);
        parts.Add(MB::Prism(3, 0.01f, h, 0.0f, Shade(palette.foliage, 0.85f)), At(at));
        if (i % 2 == 0) {
            // The head begins 0.02 below the stem's tip and is 0.05 long, so it encloses the tip.
            // Stems 0, 2 and 4 get one.
            parts.Add(MB::Prism(5, 0.018f, 0.05f, 0.0f, Rgb(0x8a5a3a)), At(at + glm::vec3(0, h - 0.02f, 0)));
        }
    }
    return parts.Build();
}

engine::Mesh LilyPads(const ThemePalette& palette)
{
    MeshParts parts;
    parts.Add(MB::Prism(7, 0.05f, 0.008f, 0.0f, Shade(palette.foliage, 0.95f)), At({0.0f, 0.0f, 0.0f}));
    parts.Add(MB::Prism(7, 0.035f, 0.008f, 0.0f, palette.foliageAlt), At({0.09f, 0.0f, -0.05f}, 30.0f));
    // The blossom is centred just above the larger pad, whose top is at 0.008, so its lower part
    // sinks into the leaf and doesn't float.
    parts.Add(MB::Icosphere(0.02f, 0, palette.accentAlt, true), At({0.0f, 0.015f, 0.0f}));
    return parts.Build();
}

engine::Mesh WorldObjectMesh(const std::string& model, const ThemePalette& p)
{
    // The bases of these objects reach below y = 0, by 0.6 for the lighthouse, so that no lower
    // edge shows where they stand. DecorationScale isn't used here: the numbers are final sizes,
    // apart from the scale passed to Palm.
    MeshParts s;
    if (model == "lighthouse") {
        s.Add(MB::Lathe({{0.5f, -0.6f}, {0.45f, 0.05f}, {0.0f, 0.1f}}, 7, p.rock, true));
        for (int i = 0; i < 4; ++i) {
            // Four bands of 0.3 stack from 0.05 to 1.25, where the lamp room starts; its height of
            // 0.16 leads to the roof at 1.41. Each band's foot is 0.005 narrower than the top of
            // the one below.
            const float y0 = 0.05f + 0.3f * static_cast<float>(i);
            s.Add(MB::Lathe({{0.24f - 0.025f * static_cast<float>(i), y0}, {0.22f - 0.025f * static_cast<float>(i), y0 + 0.3f}}, 10,
                            i % 2 ? Rgb(0xe0504a) : Rgb(0xf8f4ec)),
                  glm::mat4(1.0f));
        }
        s.Add(MB::Prism(8, 0.16f, 0.16f, 0.0f, Rgb(0xfff1a8)), At({0.0f, 1.25f, 0.0f}));
        s.Add(MB::Lathe({{0.2f, 1.41f}, {0.0f, 1.6f}}, 8, Rgb(0xe0504a), true));
    } else if (model == "wreck") {
        s.Add(MB::Lathe({{0.0f, -0.2f}, {0.3f, -0.05f}, {0.36f, 0.12f}}, 7, Rgb(0x8a6240), true), At({0, 0, 0}, 20.0f, {0.6f, 1.0f, 1.6f}));
        // The mast is tilted about its foot before being moved, so it stays planted in the hull.
        // At the sail's height of 0.55 it has drifted to about z = 0.23, close to the sail's
        // centre at 0.2.
        s.Add(MB::Prism(5, 0.035f, 0.9f, 0.0f, Rgb(0x6e4f36)), At({0.0f, 0.0f, 0.05f}) * glm::rotate(glm::mat4(1), glm::radians(18.0f), glm::vec3(1, 0, 0)));
        s.Add(MB::Box({0.02f, 0.32f, 0.3f}, Rgb(0xefe6d2)), At({0.0f, 0.55f, 0.2f}));
    } else if (model == "palm_islet") {
        s.Add(MB::Lathe({{0.55f, -0.4f}, {0.45f, 0.02f}, {0.0f, 0.08f}}, 9, Rgb(0xf2dca0), true));
        // The foot is set slightly below the top of the mound, which peaks at 0.08, so the trunk
        // grows out of the sand.
        s.Add(Palm(p, 2.2f, 1.0f), At({0.05f, 0.05f, 0.0f}));
    } else if (model == "sea_stack") {
        s.Add(MB::Lathe({{0.42f, -0.6f}, {0.3f, 0.5f}, {0.22f, 0.95f}, {0.0f, 1.05f}}, 6, Shade(p.rock, 0.95f), true));
        s.Add(Bush(p.foliage, p.foliageAlt, 1.0f), At({0.0f, 1.0f, 0.0f}));
    } else if (model == "iceberg") {
        s.Add(MB::Lathe({{0.6f, -0.5f}, {0.5f, 0.15f}, {0.3f, 0.5f}, {0.0f, 0.62f}}, 6, Rgb(0xf2f9ff), true), At({0, 0, 0}, 0, {1.0f, 1.0f, 0.8f}));
        s.Add(MB::Lathe({{0.25f, -0.2f}, {0.15f, 0.3f}, {0.0f, 0.38f}}, 5, Rgb(0xd8ecf8), true), At({0.45f, 0.0f, 0.2f}));
    } else if (model == "basalt_spire") {
        for (int i = 0; i < 5; ++i) {
            // The remainder scatters the heights: 0.5, 1.25, 1.0, 0.75 and 0.5 for the five
            // columns. A column is built 0.5 longer and lowered by 0.5, so h is its height above y
            // = 0.
            const float h = 0.5f + 0.25f * static_cast<float>((i * 3) % 4);
            s.Add(MB::Prism(6, 0.13f, h + 0.5f, 0.0f, Shade(p.rock, 0.8f + 0.06f * static_cast<float>(i))),
                  At(SideDirection(static_cast<float>(i) * 1.2f) * 0.18f + glm::vec3(0.0f, -0.5f, 0.0f)));
        }
        s.Add(MB::Lathe({{0.05f, 0.0f}, {0.0f, 0.2f}}, 5, p.accentAlt, true), At({0.0f, 1.2f, 0.0f}));
    } else {  // sea_rock
        // Also the result for any name not matched above, so a misspelt model shows up as a rock
        // instead of failing.
        s.Add(MB::Lathe({{0.45f, -0.5f}, {0.38f, 0.15f}, {0.2f, 0.35f}, {0.0f, 0.4f}}, 6, p.rock, true), At({0, 0, 0}, 15.0f, {1.0f, 1.0f, 0.8f}));
        s.Add(MB::Icosphere(0.2f, 0, Shade(p.rock, 0.9f), true), At({0.32f, 0.02f, 0.15f}, 0, {1.0f, 0.7f, 1.0f}));
    }
    engine::Mesh mesh = s.Build();
    engine::MeshBuilder::ShadeByHeight(mesh, 0.8f);
    mesh.MarkChanged();
    return mesh;
}

engine::Mesh CreatureMesh(const std::string& model, const ThemePalette& p)
{
    // A simpler and smaller set than WorldAgentMesh builds for the same names. The last branch
    // takes any other name, so an unknown model becomes a pale bird here, whereas WorldAgentMesh
    // returns false.
    MeshParts s;
    if (model == "turtle" || model == "seal") {
        const glm::vec4 body = model == "turtle" ? Rgb(0x5f9a5a) : Rgb(0x8a8f9a);
        s.Add(MB::Icosphere(0.16f, 1, body, true), At({0, 0.03f, 0}, 0, {1.0f, 0.45f, 1.4f}));
        s.Add(MB::Icosphere(0.06f, 1, Shade(body, 1.15f), true), At({0, 0.05f, 0.22f}));
    } else if (model == "duck") {
        s.Add(MB::Icosphere(0.1f, 1, Rgb(0xf8f2e4), true), At({0, 0.05f, 0}, 0, {1.0f, 0.75f, 1.35f}));
        s.Add(MB::Icosphere(0.06f, 1, Rgb(0x4f9a5a), true), At({0, 0.15f, 0.09f}));
        s.Add(MB::Box({0.04f, 0.015f, 0.05f}, Rgb(0xf0a23c)), At({0, 0.14f, 0.16f}));
    } else {  // flyers: gull, crow, bat
        const glm::vec4 body = model == "crow" ? Rgb(0x3a3842) : model == "bat" ? Rgb(0x5a4a66) : Rgb(0xf8f8f4);
        // The gull has a wing colour of its own; the other flyers get a lighter shade of their
        // body colour.
        const glm::vec4 wing = model == "gull" ? Rgb(0xc9ced6) : Shade(body, 1.2f);
        s.Add(MB::Icosphere(0.07f, 1, body, true), At({0, 0, 0}, 0, {0.8f, 0.8f, 1.6f}));
        s.Add(MB::Box({0.5f, 0.012f, 0.1f}, wing), At({0, 0.02f, 0.0f}));
        s.Add(MB::Box({0.03f, 0.02f, 0.05f}, Rgb(0xf0a23c)), At({0, 0, 0.12f}));
    }
    (void)p;
    return s.Build();
}

}  // namespace tuko::models
