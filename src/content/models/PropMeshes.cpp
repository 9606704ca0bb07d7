/*
 * Builds the throwable props in code from boxes, prisms, lathes, spheres and a tube. Each prop is
 * modelled around the origin in its own MeshParts, merged by Build and stored with a name, a
 * physics box and theme ids. The box is written by hand and not measured from the mesh, so a
 * change to a shape needs a look at its half extents too. Nothing is cached: a call builds the
 * whole list anew.
 */
#include "content/models/PropMeshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshParts.h"
#include "engine/render/MeshBuilder.h"

namespace tuko::models {
namespace {

namespace MB = engine::MeshBuilder;

}  // namespace

// Crate, Barrel and Boot are listed under two themes each, so dropping or retagging one of them
// changes the count of props for both.
std::vector<PropMesh> PropMeshes()
{
    std::vector<PropMesh> props;
    {
        MeshParts crate;
        crate.Add(MB::Box({0.36f, 0.36f, 0.36f}, Hex(0xb07a44)));
        // The bands are 0.38 wide against the crate's 0.36, so they stand out by 0.01 on each
        // side, and their half width gives the 0.19 of the physics box.
        for (const float y : {-0.15f, 0.15f}) {
            crate.Add(MB::Box({0.38f, 0.05f, 0.38f}, Hex(0x7e5228)), At({0.0f, y, 0.0f}));
        }
        props.push_back({"Crate", crate.Build(), glm::vec3(0.19f), {"A", "E"}});
    }
    {
        MeshParts barrel;
        // The profile is pairs of radius and height from bottom to top. It starts and ends at
        // radius 0, which closes the barrel's two ends. Its widest radius, 0.18, and its end
        // height, 0.22, are the half extents below.
        barrel.Add(MB::Lathe({{0.0f, -0.22f}, {0.14f, -0.22f}, {0.18f, 0.0f}, {0.14f, 0.22f}, {0.0f, 0.22f}}, 14, Hex(0x9a6433)));
        // At height 0.13 the barrel's side has narrowed to about 0.156, so hoops of radius 0.175
        // show outside it.
        for (const float y : {-0.13f, 0.13f}) {
            barrel.Add(MB::Prism(14, 0.175f, 0.03f, 0.0f, Hex(0x55585e)), At({0.0f, y, 0.0f}));
        }
        props.push_back({"Barrel", barrel.Build(), glm::vec3(0.18f, 0.22f, 0.18f), {"A", "C"}});
    }
    {
        MeshParts pot;
        pot.Add(MB::Lathe({{0.0f, -0.15f}, {0.1f, -0.15f}, {0.16f, 0.1f}, {0.17f, 0.15f}, {0.0f, 0.15f}}, 12, Hex(0xc8643c)));
        pot.Add(MB::Icosphere(0.13f, 1, Hex(0x5caa3c), true), At({0.0f, 0.2f, 0.0f}));
        props.push_back({"Flowerpot", pot.Build(), glm::vec3(0.17f, 0.2f, 0.17f), {"B"}});
    }
    {
        MeshParts anvil;
        anvil.Add(MB::Box({0.4f, 0.1f, 0.18f}, Hex(0x4a4e58)), At({0.0f, 0.08f, 0.0f}));
        anvil.Add(MB::Box({0.16f, 0.12f, 0.12f}, Hex(0x3a3e46)), At({0.0f, -0.03f, 0.0f}));
        anvil.Add(MB::Box({0.3f, 0.06f, 0.2f}, Hex(0x3a3e46)), At({0.0f, -0.1f, 0.0f}));
        props.push_back({"Anvil", anvil.Build(), glm::vec3(0.2f, 0.13f, 0.1f), {"F"}});
    }
    {
        MeshParts boot;
        boot.Add(MB::Box({0.14f, 0.3f, 0.16f}, Hex(0x6a4028)), At({0.0f, 0.02f, -0.04f}));
        boot.Add(MB::Box({0.15f, 0.1f, 0.3f}, Hex(0x5a3420)), At({0.0f, -0.1f, 0.04f}));
        props.push_back({"Boot", boot.Build(), glm::vec3(0.08f, 0.17f, 0.17f), {"B", "D"}});
    }
    // Each theme's own.
    {
        // A: a ship's anchor from the quay.
        MeshParts anchor;
        const glm::vec4 iron = Hex(0x474c56);
        anchor.Add(MB::Box({0.05f, 0.36f, 0.05f}, iron), At({0.0f, 0.02f, 0.0f}));
        anchor.Add(MB::Box({0.2f, 0.04f, 0.04f}, iron), At({0.0f, 0.14f, 0.0f}));
        // The roll of 90 degrees lays the prism's axis along x, so the disc stands on its edge.
        anchor.Add(MB::Prism(10, 0.05f, 0.03f, 0.0f, iron), Tilt({0.0f, 0.23f, 0.0f}, 90.0f));
        std::vector<glm::vec3> arms;
        // Nine points on an arc of radius 0.16 from 198 to 342 degrees, the lower part of a circle
        // around y = -0.02. The middle point, i = 4, is at 270 degrees and so at y = -0.18, just
        // under the shank's foot at -0.16, which joins the arms to it.
        for (int i = 0; i <= 8; ++i) {
            const float a = 3.14159265f * (1.1f + 0.8f * static_cast<float>(i) / 8.0f);
            arms.emplace_back(0.16f * std::cos(a), -0.02f + 0.16f * std::sin(a), 0.0f);
        }
        anchor.Add(MB::Tube(arms, 0.03f, 6, iron));
        props.push_back({"Anchor", anchor.Build(), glm::vec3(0.17f, 0.2f, 0.05f), {"A"}});
    }
    {
        // B: a bale of hay, tied twice.
        MeshParts bale;
        bale.Add(MB::Box({0.4f, 0.26f, 0.28f}, Hex(0xe2c25a)));
        // The ties are 0.01 larger than the bale in height and depth; at equal size their faces
        // would coincide with the bale's and flicker.
        for (const float x : {-0.1f, 0.1f}) {
            bale.Add(MB::Box({0.03f, 0.27f, 0.29f}, Hex(0x9c6a2c)), At({x, 0.0f, 0.0f}));
        }
        props.push_back({"Haybale", bale.Build(), glm::vec3(0.2f, 0.13f, 0.14f), {"B"}});
    }
    {
        // C: a coconut and a conch from the beach.
        MeshParts coconut;
        coconut.Add(MB::Icosphere(0.15f, 1, Hex(0x6b4226), true), At({0.0f, 0.0f, 0.0f}, 0.0f, {1.0f, 1.1f, 1.0f}));
        // Steps of 2.1 radians are about 120 degrees, which spreads the three dots evenly around
        // the top.
        for (int i = 0; i < 3; ++i) {
            coconut.Add(MB::Icosphere(0.025f, 0, Hex(0x2e1c10)), At(glm::vec3(0.05f * std::cos(2.1f * i), 0.14f, 0.05f * std::sin(2.1f * i))));
        }
        props.push_back({"Coconut", coconut.Build(), glm::vec3(0.15f, 0.16f, 0.15f), {"C"}});
        MeshParts conch;
        // The profile runs along y, and the roll of 80 degrees lays the shell almost flat on its
        // side.
        conch.Add(MB::Lathe({{0.0f, -0.16f}, {0.07f, -0.12f}, {0.15f, 0.0f}, {0.11f, 0.1f}, {0.0f, 0.18f}}, 10, Hex(0xf2c6b0)),
                  Tilt({0.0f, 0.0f, 0.0f}, 80.0f));
        conch.Add(MB::Box({0.02f, 0.2f, 0.16f}, Hex(0xe48a7a)), At({0.0f, 0.0f, 0.02f}));
        props.push_back({"Conch", conch.Build(), glm::vec3(0.17f, 0.15f, 0.15f), {"C"}});
    }
    {
        // D: a pumpkin and a lantern from the hollow.
        MeshParts pumpkin;
        // Five flattened balls 72 degrees apart. Their centres lie 0.06 out and their radius is
        // 0.11, so they overlap into one ribbed body that reaches 0.17, the half extent used
        // below.
        for (int i = 0; i < 5; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
            pumpkin.Add(MB::Icosphere(0.11f, 1, Hex(0xe0731e), true), At({0.06f * std::cos(a), 0.0f, 0.06f * std::sin(a)}, 0.0f, {1.0f, 0.85f, 1.0f}));
        }
        pumpkin.Add(MB::Box({0.04f, 0.08f, 0.04f}, Hex(0x4f6b22)), At({0.0f, 0.12f, 0.0f}));
        props.push_back({"Pumpkin", pumpkin.Build(), glm::vec3(0.17f, 0.12f, 0.17f), {"D"}});
        MeshParts lantern;
        // The light's height of 0.22 is lowered by half, to -0.11, and the roof starts at 0.11.
        lantern.Add(MB::Prism(6, 0.1f, 0.22f, 0.0f, Hex(0xffd670)), At({0.0f, -0.11f, 0.0f}));
        lantern.Add(MB::Prism(6, 0.13f, 0.04f, 0.0f, Hex(0x2f2a2a)), At({0.0f, -0.15f, 0.0f}));
        lantern.Add(MB::Lathe({{0.0f, 0.0f}, {0.13f, 0.0f}, {0.0f, 0.1f}}, 6, Hex(0x2f2a2a)), At({0.0f, 0.11f, 0.0f}));
        props.push_back({"Lantern", lantern.Build(), glm::vec3(0.13f, 0.16f, 0.13f), {"D"}});
    }
    {
        // E: a snowball and a block of ice from the fjord.
        MeshParts snowball;
        snowball.Add(MB::Icosphere(0.15f, 2, Hex(0xf4f8ff)));
        props.push_back({"Snowball", snowball.Build(), glm::vec3(0.15f), {"E"}});
        MeshParts ice;
        // Block and top slab share the yaw of 12 degrees; turning only one would set their edges
        // askew.
        ice.Add(MB::Box({0.32f, 0.26f, 0.3f}, Hex(0xa8dcf0)), At({0.0f, 0.0f, 0.0f}, 12.0f));
        ice.Add(MB::Box({0.2f, 0.04f, 0.2f}, Hex(0xe2f6ff)), At({0.02f, 0.14f, 0.0f}, 12.0f));
        props.push_back({"IceBlock", ice.Build(), glm::vec3(0.17f, 0.15f, 0.17f), {"E"}});
    }
    const glm::vec4 stone = Hex(0xb8b2a6);
    {
        // Ruvo admires himself: his head in stone on a plinth.
        MeshParts bust;
        bust.Add(MB::Prism(6, 0.16f, 0.12f, 0.01f, Hex(0x8c867c)), At({0.0f, -0.2f, 0.0f}));
        bust.Add(MB::Icosphere(0.17f, 2, stone), At({0.0f, 0.02f, 0.0f}, 0.0f, {1.2f, 0.7f, 1.0f}));
        bust.Add(MB::Icosphere(0.15f, 2, stone), At({0.0f, 0.2f, 0.0f}));
        // The sign of side mirrors both the position and the roll, so the two ears lean outwards,
        // away from each other.
        for (const float side : {-1.0f, 1.0f}) {
            bust.Add(MB::Lathe({{0.0f, 0.0f}, {0.04f, 0.0f}, {0.0f, 0.1f}}, 6, stone), Tilt({side * 0.08f, 0.32f, 0.0f}, side * -30.0f));
        }
        props.push_back({"Ruvo_Bust", bust.Build(), glm::vec3(0.18f, 0.26f, 0.16f), {"F"}});
    }
    {
        MeshParts statue;
        // The plinth's foot lies at -0.28 - 0.04 = -0.32, which gives the half height of the
        // physics box.
        statue.Add(MB::Box({0.26f, 0.08f, 0.26f}, Hex(0x8c867c)), At({0.0f, -0.28f, 0.0f}));
        // The body ends at -0.24 + 0.3 = 0.06 and the head begins at 0.14 - 0.1 = 0.04, so they
        // overlap and no gap shows at the neck.
        statue.Add(MB::Lathe({{0.0f, 0.0f}, {0.12f, 0.0f}, {0.13f, 0.2f}, {0.06f, 0.3f}, {0.0f, 0.3f}}, 10, stone), At({0.0f, -0.24f, 0.0f}));
        statue.Add(MB::Icosphere(0.1f, 1, stone), At({0.0f, 0.14f, 0.0f}));
        statue.Add(MB::Box({0.04f, 0.2f, 0.04f}, stone), Tilt({0.12f, 0.08f, 0.0f}, -150.0f));  // a fist raised in triumph
        props.push_back({"Ruvo_Statue", statue.Build(), glm::vec3(0.14f, 0.32f, 0.14f), {"F"}});
    }
    return props;
}

}  // namespace tuko::models
