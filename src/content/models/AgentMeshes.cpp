/*
 * Turns a creature's name into one mesh built from simple solids such as spheres, prisms and
 * extruded outlines. WorldAgentMesh picks the sketch: the three flyers share Flyer and differ in
 * the BirdLook they pass, while the swimmers have a function each. A sketch returns loose
 * MeshParts at its own small scale, facing +z, and WorldAgentMesh then enlarges the whole set and
 * bakes it into the caller's mesh. Proportions therefore belong in the sketches and overall size
 * in that last step.
 */
#include "content/models/AgentMeshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshParts.h"
#include "content/themes/ThemeLook.h"

namespace tuko::models {

namespace {

using engine::Mesh;
namespace MB = engine::MeshBuilder;

// Filled by position in WorldAgentMesh, so reordering these fields would silently swap colours.
// With ears set, Flyer leaves out the beak and the beak colour goes unused, which is why the bat
// can simply repeat its body colour there.
struct BirdLook {
    glm::vec4 body, wing, tip, beak;
    float span;      // wing tip to wing tip
    bool pointed;    // swept, pointed wings (gulls); else broad fingered ones (crows, bats)
    bool ears;
};

// A bird seen mostly from above: a wide gull-wing silhouette is what makes it read as one.
MeshParts Flyer(const BirdLook& look)
{
    MeshParts s;
    s.Add(MB::Icosphere(0.1f, 1, look.body, true), Place({0, 0, 0}, {1.0f, 0.85f, 2.1f}));
    s.Add(MB::Icosphere(0.075f, 1, look.body, true), Place({0, 0.05f, 0.22f}));
    // Ears take the place of the beak, so a flyer gets one or the other.
    if (look.ears) {
        for (const float side : {-1.0f, 1.0f}) {
            s.Add(MB::Prism(3, 0.03f, 0.08f, 0.0f, look.wing), Place({0.04f * side, 0.09f, 0.22f}));
        }
    } else {
        // The quarter turn lays the upright prism along the body, pointing forward from the head.
        s.Add(MB::Prism(4, 0.03f, 0.11f, 0.0f, look.beak), Place({0, 0.04f, 0.28f}, {0.8f, 1.0f, 0.6f}, 0, 0, 90));
    }
    // Tail: a flat fan behind.
    s.Add(MB::Extrude({{-0.07f, -0.2f}, {0.07f, -0.2f}, {0.03f, -0.05f}, {-0.03f, -0.05f}}, 0.02f, 0.0f, look.wing),
          Place({0, -0.01f, -0.05f}));
    // The span is halved because a wing is laid out from the middle of the body. For the gull's
    // span of 1.1 half is 0.55, so the inner wing ends at x = 0.45 * 0.55 = 0.2475 and the tip
    // lies at x = 0.55.
    const float half = look.span * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        // Inner wing rises from the body, the outer one sweeps back and down: the gull's bend.
        const float x0 = 0.06f * side, x1 = 0.45f * half * side, x2 = half * side;
        const float back = look.pointed ? -0.16f : -0.06f;
        std::vector<glm::vec2> inner{{x0, 0.08f}, {x1, 0.05f}, {x1, -0.12f}, {x0, -0.08f}};
        std::vector<glm::vec2> outer{{x1, 0.05f}, {x2, back}, {x1, -0.12f}};
        if (!look.pointed) {
            // The broad wing replaces the triangle with stepped points along its rear edge, which
            // read as fingers. Both outlines start and end on the same two points at x1, where the
            // inner wing stops, so keep those in step when reshaping either.
            outer = {{x1, 0.05f}, {x2 * 0.95f, 0.0f}, {x2, -0.06f}, {x2 * 0.85f, -0.1f}, {x2 * 0.7f, -0.08f}, {x1, -0.12f}};
        }
        // Multiplying the angle by side mirrors the tilt, so that both wings rise or drop
        // together.
        s.Add(MB::Extrude(inner, 0.025f, 0.0f, look.wing), Place({0, 0.02f, 0}, glm::vec3(1.0f), 0, 12.0f * side));
        s.Add(MB::Extrude(outer, 0.02f, 0.0f, look.tip), Place({0, 0.06f, 0}, glm::vec3(1.0f), 0, -6.0f * side));
    }
    return s;
}

MeshParts Duck()
{
    MeshParts s;
    const glm::vec4 body = Rgb(0xb88a5a), head = Rgb(0x2f7d4a), white = Rgb(0xf4efe2), beak = Rgb(0xf2a03a);
    s.Add(MB::Icosphere(0.16f, 1, body, true), Place({0, 0.04f, 0}, {1.0f, 0.7f, 1.45f}));
    // A pale patch on the back: its top is at 0.1 + 0.11 * 0.6 = 0.166, just above the brown
    // body's highest point of 0.152.
    s.Add(MB::Icosphere(0.11f, 1, white, true), Place({0, 0.1f, -0.12f}, {0.9f, 0.6f, 0.9f}));
    s.Add(MB::Prism(6, 0.045f, 0.14f, 0.0f, white), Place({0, 0.08f, 0.14f}));
    s.Add(MB::Icosphere(0.09f, 1, head, true), Place({0, 0.25f, 0.17f}));
    s.Add(MB::Box({0.07f, 0.03f, 0.1f}, beak), Place({0, 0.23f, 0.27f}));
    return s;
}

MeshParts Turtle()
{
    MeshParts s;
    const glm::vec4 shell = Rgb(0x4f7f3a), plate = Rgb(0x8fb35a), skin = Rgb(0x9fc08a);
    s.Add(MB::Icosphere(0.3f, 1, shell, true), Place({0, 0.0f, 0}, {1.0f, 0.38f, 1.2f}));
    // Plates on top, so the shell reads as a shell from above.
    s.Add(MB::Hexagon(0.1f, 0.03f, 0.0f, plate), Place({0, 0.1f, 0}));
    // The half step puts the plates between the six side directions, and the wider z factor (0.22
    // against 0.19) stretches the ring to follow the shell, which is longer than it is broad.
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 d = SideDirection(static_cast<float>(i) + 0.5f);
        s.Add(MB::Hexagon(0.075f, 0.03f, 0.0f, plate), Place(glm::vec3(0, 0.07f, 0) + d * glm::vec3(0.19f, 0, 0.22f)));
    }
    s.Add(MB::Icosphere(0.09f, 1, skin, true), Place({0, 0.03f, 0.42f}, {1.0f, 0.8f, 1.2f}));
    for (const float side : {-1.0f, 1.0f}) {
        // The flippers are flattened spheres at water level, and the opposite angles sweep the
        // front and rear pairs in different directions.
        s.Add(MB::Icosphere(0.1f, 0, skin, true), Place({0.3f * side, 0.0f, 0.18f}, {1.6f, 0.25f, 0.7f}, -30.0f * side));
        s.Add(MB::Icosphere(0.07f, 0, skin, true), Place({0.22f * side, 0.0f, -0.28f}, {1.3f, 0.25f, 0.7f}, 30.0f * side));
    }
    return s;
}

MeshParts Seal()
{
    MeshParts s;
    const glm::vec4 body = Rgb(0x5d6673), belly = Rgb(0xaab2bc), dark = Rgb(0x22262c);
    s.Add(MB::Icosphere(0.2f, 1, body, false), Place({0, 0.02f, 0}, {1.0f, 0.7f, 2.2f}));
    s.Add(MB::Icosphere(0.14f, 1, body, false), Place({0, 0.14f, 0.42f}));
    s.Add(MB::Icosphere(0.07f, 1, belly, false), Place({0, 0.1f, 0.54f}, {1.0f, 0.8f, 0.8f}));
    s.Add(MB::Icosphere(0.025f, 0, dark, true), Place({0, 0.13f, 0.61f}));
    for (const float side : {-1.0f, 1.0f}) {
        s.Add(MB::Icosphere(0.022f, 0, dark, true), Place({0.06f * side, 0.2f, 0.53f}));
        s.Add(MB::Icosphere(0.09f, 0, body, true), Place({0.2f * side, -0.02f, 0.18f}, {1.5f, 0.3f, 0.8f}, -35.0f * side));
        s.Add(MB::Icosphere(0.08f, 0, body, true), Place({0.08f * side, 0.0f, -0.5f}, {1.4f, 0.3f, 0.8f}, 40.0f * side));
    }
    return s;
}

}  // namespace

bool WorldAgentMesh(const std::string& model, engine::Mesh& mesh)
{
    MeshParts parts;
    if (model == "gull") {
        parts = Flyer({Rgb(0xfbfbf7), Rgb(0xc9d0da), Rgb(0x3a3d44), Rgb(0xf2b33a), 1.1f, true, false});
    } else if (model == "crow") {
        parts = Flyer({Rgb(0x2e2c36), Rgb(0x3a3846), Rgb(0x23222a), Rgb(0x55535e), 1.0f, false, false});
    } else if (model == "bat") {
        parts = Flyer({Rgb(0x2a2233), Rgb(0x3b2f4a), Rgb(0x1f1a26), Rgb(0x2a2233), 0.9f, false, true});
    } else if (model == "duck") {
        parts = Duck();
    } else if (model == "turtle") {
        parts = Turtle();
    } else if (model == "seal") {
        parts = Seal();
    } else {
        // An unknown name leaves before the assignment to mesh, so the caller's mesh keeps what it
        // held.
        return false;
    }
    // Sized up from the sketch above: on a phone a creature should be about a tile across.
    const bool flyer = model == "gull" || model == "crow" || model == "bat";  // flatter: a little more
    // The finished sketch goes in as one part under a single matrix, so its pieces keep their
    // relative places. The gull's 1.1 span becomes 1.1 * 1.7 = 1.87.
    MeshParts sized;
    sized.Add(parts, glm::scale(glm::mat4(1.0f), glm::vec3(flyer ? 1.7f : 1.6f)));
    mesh = sized.Build();
    return true;
}

}  // namespace tuko::models
