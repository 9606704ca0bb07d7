/*
 * Models the two brothers from one recipe, so that they look related. TukoBody and RuvoBody supply
 * a palette and the angry flag to Build, and that flag alone selects the proportions, the
 * expression and the headgear. Build returns separate meshes for body, head, arms and hand, with
 * the offsets at which their joints sit. A part and its offset belong together: moving a mesh's
 * origin means changing the matching offset too.
 */
#include "content/models/CharacterMeshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshParts.h"
#include "engine/render/MeshBuilder.h"

namespace tuko::models {

namespace {

namespace MB = engine::MeshBuilder;

// Filled by position in TukoBody and RuvoBody, so the order of the fields matters. The accent
// colours the leaf or the horns, and pupil also serves for brows and mouth.
struct Palette {
    glm::vec4 skin, belly, limb, eye, pupil, accent;
};

// Eyes on the front (+z) of a head of radius r; brows lowered into a scowl when angry.
void Face(MeshParts& head, float r, const Palette& p, bool angry)
{
    // All measures are fractions of r, so the face fits either head. The pupil's front lies at
    // 0.86 + 0.16 + 0.11 = 1.13 r, beyond the eyeball's 1.08 r, which keeps it visible.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye(side * r * 0.38f, r * 0.15f, r * 0.86f);
        head.Add(MB::Icosphere(r * 0.22f, 1, p.eye), At(eye));
        head.Add(MB::Icosphere(r * 0.11f, 1, p.pupil), At(eye + glm::vec3(0.0f, 0.0f, r * 0.16f)));
        const float roll = angry ? side * -25.0f : side * 8.0f;
        head.Add(MB::Box({r * 0.36f, r * 0.08f, r * 0.08f}, p.pupil), Tilt(eye + glm::vec3(0.0f, r * 0.3f, r * 0.1f), roll));
    }
    // Mouth: a smile's corners turn up, a scowl's turn down.
    const float corner = angry ? -1.0f : 1.0f;
    head.Add(MB::Box({r * 0.4f, r * 0.07f, r * 0.06f}, p.pupil), At({0.0f, -r * 0.35f, r * 0.9f}));
    for (const float side : {-1.0f, 1.0f}) {
        // The corner's sign flips both the height and the tilt of the end pieces, so a smile
        // becomes a scowl without separate geometry.
        head.Add(MB::Box({r * 0.14f, r * 0.07f, r * 0.06f}, p.pupil),
                 Tilt({side * r * 0.25f, -r * 0.35f + corner * r * 0.04f, r * 0.88f}, side * corner * 35.0f));
    }
}

CharacterBodyMeshes Build(const Palette& p, bool angry)
{
    CharacterBodyMeshes m;
    const float width = angry ? 1.15f : 1.0f;  // Ruvo is the broader brother
    const float bodyHeight = angry ? 0.95f : 1.0f;

    MeshParts body;
    // Profile points are radius and height. bodyHeight must stay above 0.85, the height of the
    // point before it, or the outline would fold back on itself.
    body.Add(MB::Lathe({{0.0f, 0.0f}, {0.42f * width, 0.05f}, {0.5f * width, 0.45f}, {0.42f * width, 0.85f}, {0.2f, bodyHeight}, {0.0f, bodyHeight}}, 18, p.skin));
    body.Add(MB::Icosphere(0.3f, 2, p.belly), At({0.0f, 0.42f, 0.26f * width}, 0.0f, {1.0f, 1.1f, 0.45f}));
    for (const float side : {-1.0f, 1.0f}) {
        // The legs run from y = -0.28 to 0.02, so the feet hang below the body's origin.
        body.Add(MB::Lathe({{0.0f, 0.0f}, {0.13f, 0.0f}, {0.11f, 0.3f}, {0.0f, 0.3f}}, 10, p.limb), At({side * 0.22f * width, -0.28f, 0.0f}));
        body.Add(MB::Icosphere(0.15f, 1, p.limb), At({side * 0.22f * width, -0.28f, 0.08f}, 0.0f, {1.0f, 0.5f, 1.4f}));
    }
    m.body = body.Build();

    const float r = angry ? 0.5f : 0.55f;
    MeshParts head;
    // The head's origin is the neck joint: the centre is 0.9 r up, so the sphere dips 0.1 r below
    // the joint and leaves no gap when it turns. The face is modelled around the head's centre and
    // needs this same offset.
    head.Add(MB::Icosphere(r, 2, p.skin), At({0.0f, r * 0.9f, 0.0f}));
    MeshParts face;
    Face(face, r, p, angry);
    head.Add(face.Build(), At({0.0f, r * 0.9f, 0.0f}));
    if (angry) {
        for (const float side : {-1.0f, 1.0f}) {
            head.Add(MB::Lathe({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.05f, 0.22f}, {0.0f, 0.3f}}, 8, p.accent), Tilt({side * r * 0.55f, r * 1.65f, 0.0f}, side * -30.0f));
        }
    } else {
        head.Add(MB::Lathe({{0.0f, 0.0f}, {0.03f, 0.0f}, {0.02f, 0.15f}, {0.0f, 0.15f}}, 6, p.limb), At({0.0f, r * 1.85f, 0.0f}));
        head.Add(MB::Icosphere(0.12f, 1, p.accent, true), Tilt({0.1f, r * 1.85f + 0.15f, 0.0f}, -40.0f, {1.6f, 0.35f, 0.8f}));
    }
    m.head = head.Build();
    m.headAt = {0.0f, bodyHeight - 0.05f, angry ? 0.12f : 0.0f};  // Ruvo hunches forward

    for (const float side : {-1.0f, 1.0f}) {
        MeshParts arm;
        // The arm hangs from 0 down to -0.5, which makes the shoulder its pivot.
        arm.Add(MB::Lathe({{0.0f, -0.5f}, {0.08f, -0.45f}, {0.09f, -0.02f}, {0.0f, 0.0f}}, 10, p.skin));
        (side < 0.0f ? m.armL : m.armR) = arm.Build();
    }
    m.armLAt = {-0.45f * width, bodyHeight * 0.78f, 0.0f};
    m.armRAt = {0.45f * width, bodyHeight * 0.78f, 0.0f};
    m.hand = MB::Icosphere(angry ? 0.14f : 0.12f, 1, p.limb);
    // Measured from the right shoulder. The fist's centre is 0.05 past the arm's end, and its
    // radius of at least 0.12 covers the joint.
    m.handAt = {0.0f, -0.55f, 0.0f};
    return m;
}

}  // namespace

CharacterBodyMeshes TukoBody()
{
    return Build({Hex(0x3fb8a8), Hex(0xd9f2e6), Hex(0x2c8a7e), Hex(0xffffff), Hex(0x1d2333), Hex(0x7ccf48)}, false);
}

CharacterBodyMeshes RuvoBody()
{
    return Build({Hex(0xb84a3a), Hex(0xf0c9a8), Hex(0x7a2a22), Hex(0xfff4c0), Hex(0x1d1414), Hex(0x3a2a28)}, true);
}

}  // namespace tuko::models
