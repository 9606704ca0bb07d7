#include "content/models/TileAgentMeshes.h"

#include <vector>

#include "content/models/MeshParts.h"

namespace tuko::models {

namespace {

namespace MB = engine::MeshBuilder;

constexpr float CreatureScale = 1.65f;

// Stands an outline drawn in x/z up into the y/z plane (its x becomes height), `thickness`
// thick and centred on x = 0. Extrude it one unit high.
glm::mat4 Upright(glm::vec3 at, float thickness)
{
    return Place(at + glm::vec3(thickness * 0.5f, 0.0f, 0.0f), glm::vec3(1.0f), 0.0f, 90.0f) *
           glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, thickness, 1.0f));
}

// A toy sailing boat: a pointed hull and a tall sail, the one creature with height.
MeshParts Boat(const ThemePalette& p, const glm::vec4& colour)
{
    MeshParts s;
    const glm::vec4 hull = Shade(p.trunk, 1.1f), rim = Shade(p.trunk, 0.8f), sail = Rgb(0xfbf7ec);
    const std::vector<glm::vec2> outline{{0.0f, 0.32f},  {0.1f, 0.18f},   {0.12f, -0.02f}, {0.1f, -0.22f},
                                         {-0.1f, -0.22f}, {-0.12f, -0.02f}, {-0.1f, 0.18f}};
    s.Add(MB::Extrude(outline, 0.1f, 0.02f, hull), Place({0, -0.05f, 0}));
    // The waterway's colour as a stripe along the gunwale reads from any side.
    s.Add(MB::Extrude(outline, 0.03f, 0.0f, colour), Place({0, 0.05f, 0}, {1.06f, 1.0f, 1.04f}));
    s.Add(MB::Extrude({{0.08f, 0.12f}, {0.08f, -0.16f}, {-0.08f, -0.16f}, {-0.08f, 0.12f}}, 0.02f, 0.0f, rim),
          Place({0, 0.06f, 0}));
    s.Add(MB::Box({0.025f, 0.4f, 0.025f}, rim), Place({0, 0.26f, 0.02f}));
    // Main sail behind the mast and a small jib before it, both in the y/z plane.
    s.Add(MB::Extrude({{0.08f, -0.0f}, {0.42f, -0.0f}, {0.08f, -0.2f}}, 1.0f, 0.0f, sail), Upright({0, 0, 0}, 0.02f));
    s.Add(MB::Extrude({{0.1f, 0.04f}, {0.36f, 0.04f}, {0.1f, 0.22f}}, 1.0f, 0.0f, sail), Upright({0, 0, 0}, 0.016f));
    s.Add(MB::Extrude({{0.0f, 0.0f}, {0.06f, 0.0f}, {0.03f, -0.1f}}, 1.0f, 0.0f, colour), Upright({0, 0.44f, 0.02f}, 0.015f));
    return s;
}

// A fish just under the surface, back and fins out of the water: slim, with a wide forked tail.
MeshParts Fish(const glm::vec4& colour)
{
    MeshParts s;
    const glm::vec4 body = Rgb(0xf28a3c), belly = Rgb(0xfbe3c4), dark = Rgb(0x2a2a30);
    s.Add(MB::Icosphere(0.1f, 1, body, false), Place({0, 0.03f, 0.02f}, {1.2f, 0.75f, 2.4f}));
    s.Add(MB::Icosphere(0.07f, 1, belly, false), Place({0, 0.06f, 0.13f}, {1.1f, 0.6f, 1.3f}));
    for (const float side : {-1.0f, 1.0f}) {
        s.Add(MB::Icosphere(0.018f, 0, dark, true), Place({0.075f * side, 0.07f, 0.18f}));
        // Side fins, swept back.
        s.Add(MB::Extrude({{0.0f, 0.0f}, {0.12f * side, -0.07f}, {0.09f * side, -0.12f}, {0.0f, -0.06f}}, 0.015f, 0.0f, colour),
              Place({0.09f * side, 0.03f, 0.08f}));
    }
    // The forked tail, flat so it reads from above.
    s.Add(MB::Extrude({{0.0f, 0.0f}, {0.16f, -0.18f}, {0.07f, -0.15f}, {0.0f, -0.09f}, {-0.07f, -0.15f}, {-0.16f, -0.18f}},
                      0.02f, 0.0f, colour),
          Place({0, 0.04f, -0.19f}));
    s.Add(MB::Extrude({{0.0f, 0.12f}, {0.1f, 0.0f}, {0.0f, -0.12f}}, 1.0f, 0.0f, colour), Upright({0, 0.07f, 0.0f}, 0.015f));
    return s;
}

// A round duck with a raised head and tail: the wide, stubby one of the three.
MeshParts Duck(const glm::vec4& colour)
{
    MeshParts s;
    const glm::vec4 body = Rgb(0xfbf3dc), wing = Rgb(0xe9dcbc), beak = Rgb(0xf29a2e), eye = Rgb(0x2a2a30);
    s.Add(MB::Icosphere(0.13f, 1, body, false), Place({0, 0.04f, -0.02f}, {1.0f, 0.75f, 1.3f}));
    for (const float side : {-1.0f, 1.0f}) {
        s.Add(MB::Icosphere(0.08f, 1, wing, true), Place({0.08f * side, 0.08f, -0.05f}, {0.5f, 0.5f, 1.2f}));
        s.Add(MB::Icosphere(0.015f, 0, eye, true), Place({0.06f * side, 0.27f, 0.14f}));
    }
    s.Add(MB::Prism(3, 0.07f, 0.05f, 0.0f, body), Place({0, 0.1f, -0.18f}, {0.9f, 1.0f, 1.0f}, 90.0f, 0.0f, -30.0f));
    // The neck ring carries the waterway's colour.
    s.Add(MB::Prism(8, 0.065f, 0.05f, 0.0f, colour), Place({0, 0.13f, 0.11f}));
    s.Add(MB::Icosphere(0.08f, 1, body, false), Place({0, 0.24f, 0.12f}));
    s.Add(MB::Extrude({{0.05f, 0.0f}, {0.03f, 0.09f}, {-0.03f, 0.09f}, {-0.05f, 0.0f}}, 0.03f, 0.0f, beak), Place({0, 0.21f, 0.17f}));
    return s;
}

}  // namespace

engine::Mesh WaterwayCreatureMesh(int waterway, const ThemePalette& palette)
{
    const glm::vec4 colour = WaterwayColor(waterway);
    MeshParts parts;
    switch (waterway) {
    case 2: parts = Fish(colour); break;
    case 3: parts = Duck(colour); break;
    default: parts = Boat(palette, colour); break;
    }
    // Drawn at a third of a tile, which read as a speck on a phone; this size is about 25 px
    // on the largest board at 540 x 960, a little wider than its channel, as a toy would be.
    MeshParts sized;
    sized.Add(parts, glm::scale(glm::mat4(1.0f), glm::vec3(CreatureScale)));
    return sized.Build();
}

}  // namespace tuko::models
