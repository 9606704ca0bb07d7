/*
 * Tests what is decided before anything reaches the screen: which renderers a camera collects and
 * in what order, which material values apply, how profiles blend and how particles age. The
 * fixture supplies a scene with one shared cube and two shared materials; tests place nodes in it,
 * change components and read the outcome from draw lists, the scene's RenderRegistry or the
 * components themselves. No window is opened, so the camera gets its screen size by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace tuko::engine;

namespace {

// The loop is declared before the scene that is built on it. Cubes made by MakeCube share one mesh
// and the material passed in, which lets tests tell a shared object from a private copy by
// comparing pointers.
struct SceneFixture : ::testing::Test {
    FrameLoop loop{0};
    Scene scene{loop};
    std::shared_ptr<Mesh> cube = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    std::shared_ptr<Material> opaque = std::make_shared<Material>("Opaque");
    // A lambda called on the spot, so the blend mode is set while the member is being initialised.
    std::shared_ptr<Material> glass = [] {
        auto m = std::make_shared<Material>("Glass");
        m->blend = BlendMode::Transparent;
        return m;
    }();

    Camera& MakeCamera()
    {
        Node& node = scene.CreateNode("Camera");
        auto& camera = node.Add<Camera>();
        // Gives a square view, as there is no display to take a size from.
        camera.SetScreenSizeOverride({100, 100});
        return camera;
    }
    MeshRenderer& MakeCube(const char* name, glm::vec3 at, std::shared_ptr<Material> material, LayerId layer = LayerId::Default)
    {
        Node& node = scene.CreateNode(name);
        node.SetLocalPosition(at);
        node.SetLayer(static_cast<int>(layer));
        return node.Add<MeshRenderer>(cube, material);
    }
    // Keeps the order of the list, which the transparency test depends on. The items point at
    // renderers, so the nodes must still exist.
    std::vector<std::string> Names(const std::vector<DrawItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items) {
            out.push_back(i.renderer->GetNode().Name());
        }
        return out;
    }
};

}  // namespace

TEST_F(SceneFixture, CamerasDrawOnlyWhatTheySeeAndTheirLayers)
{
    Camera& camera = MakeCamera();
    // Character is left out of the mask, so that cube is rejected for its layer alone, although it
    // stands in view. The other rejected cubes likewise each fail for one reason: behind, far to
    // the side, disabled or on an inactive node.
    camera.cullingMask = Layers::Mask(LayerId::Default, LayerId::Tile);
    MakeCube("InView", {0, 0, 10}, opaque);
    MakeCube("Tile", {1, 0, 10}, opaque, LayerId::Tile);
    MakeCube("Character", {-1, 0, 10}, opaque, LayerId::Character);
    MakeCube("Behind", {0, 0, -10}, opaque);
    MakeCube("FarLeft", {-100, 0, 10}, opaque);
    MakeCube("Disabled", {0, 1, 10}, opaque).SetEnabled(false);
    MakeCube("Inactive", {0, -1, 10}, opaque).GetNode().SetActive(false);
    CameraDrawList list;
    CollectDraws(scene.Service<RenderRegistry>(), camera, list);
    auto names = Names(list.opaque);
    // Sorted because only membership is tested here, not the order of opaque draws.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"InView", "Tile"}));
}

TEST_F(SceneFixture, TransparentThingsDrawFarToNearAfterOpaqueOnes)
{
    Camera& camera = MakeCamera();
    // Created in the order 4, 20, 9, so neither creation order nor its reverse gives the expected
    // 20, 9, 4.
    MakeCube("Near", {0, 0, 4}, glass);
    MakeCube("Far", {0, 0, 20}, glass);
    MakeCube("Middle", {0.5f, 0, 9}, glass);
    MakeCube("Wall", {0, 0, 30}, opaque);
    CameraDrawList list;
    CollectDraws(scene.Service<RenderRegistry>(), camera, list);
    EXPECT_EQ(Names(list.opaque), std::vector<std::string>{"Wall"});
    EXPECT_EQ(Names(list.transparent), (std::vector<std::string>{"Far", "Middle", "Near"}));
}

TEST_F(SceneFixture, InstancesAndPropertyBlocksLeaveTheSharedMaterialAlone)
{
    opaque->SetFloat(ShaderIds::Opacity, 1.0f);
    MeshRenderer& a = MakeCube("A", {0, 0, 5}, opaque);
    MeshRenderer& b = MakeCube("B", {0, 0, 6}, opaque);
    // GetMaterial gives this renderer a material of its own before the write, while
    // EditPropertyBlock keeps the override beside the shared one. That is why b still reports the
    // shared pointer below and a does not.
    a.GetMaterial().SetFloat(ShaderIds::Opacity, 0.25f);
    b.EditPropertyBlock().SetFloat(ShaderIds::Opacity, 0.5f);
    EXPECT_FLOAT_EQ(opaque->GetFloat(ShaderIds::Opacity), 1.0f);
    EXPECT_FLOAT_EQ(a.ActiveMaterial()->GetFloat(ShaderIds::Opacity), 0.25f);
    EXPECT_EQ(b.ActiveMaterial(), opaque.get());

    // A copy made from a template gets its own instance, not the original's.
    Node& copy = scene.Instantiate(a.GetNode());
    auto* clone = copy.Get<MeshRenderer>();
    ASSERT_NE(clone, nullptr);
    // Different pointers with equal values show that the instance was copied. The mesh, in
    // contrast, stays shared.
    EXPECT_NE(clone->ActiveMaterial(), a.ActiveMaterial());
    EXPECT_FLOAT_EQ(clone->ActiveMaterial()->GetFloat(ShaderIds::Opacity), 0.25f);
    EXPECT_EQ(clone->mesh, a.mesh);
}

TEST(Material, LerpBlendsColoursAndSharedValuesOnly)
{
    Material from("From", ShaderKind::Water, {0, 0, 0, 1});
    Material to("To", ShaderKind::Water, {1, 0.5f, 0, 1});
    from.SetFloat(ShaderIds::Offset, 0.0f);
    to.SetFloat(ShaderIds::Offset, 2.0f);
    from.SetVector(ShaderIds::DirectionVector, {1, 0, 0, 0});
    to.SetVector(ShaderIds::DirectionVector, {0, 1, 0, 0});
    to.SetFloat(ShaderIds::Steepness, 9.0f);  // only in one: not blended
    Material working("Working", ShaderKind::Water);
    working.SetFloat(ShaderIds::Steepness, 0.3f);
    // A quarter of the way: the colour's green is 0.5 * 0.25 = 0.125, Offset is 2 * 0.25 = 0.5 and
    // the vector is (0.75, 0.25). Steepness is missing from one source, so the target keeps its
    // own 0.3.
    working.Lerp(from, to, 0.25f);
    EXPECT_EQ(working.color, glm::vec4(0.25f, 0.125f, 0, 1));
    EXPECT_FLOAT_EQ(working.GetFloat(ShaderIds::Offset), 0.5f);
    EXPECT_EQ(working.GetVector(ShaderIds::DirectionVector), glm::vec4(0.75f, 0.25f, 0, 0));
    EXPECT_FLOAT_EQ(working.GetFloat(ShaderIds::Steepness), 0.3f);
    EXPECT_EQ(PropertyToId("Opacity1"), ShaderIds::Opacity);
    // A trailing underscore is part of the name and leads to a different id.
    EXPECT_NE(PropertyToId("_Direction"), PropertyToId("_Direction_"));
}

TEST_F(SceneFixture, PostProcessVolumesBlendByPriorityAndWeight)
{
    auto current = std::make_shared<PostProcessProfile>();
    current->saturation = 1.4f;
    current->exposure = 1.0f;
    auto previous = std::make_shared<PostProcessProfile>();
    previous->saturation = 0.6f;
    previous->exposure = -1.0f;
    auto& volume = scene.CreateNode("Volume").Add<PostProcessVolume>();
    volume.profile = current;
    auto& transition = scene.CreateNode("Transition").Add<PostProcessVolume>();
    transition.profile = previous;
    transition.priority = 1;
    transition.weight = 0.25f;
    // A reference to the registry's own list, so the second blend below sees it as it stands after
    // the transition is disabled.
    const auto& all = scene.Service<RenderRegistry>().volumes.items;
    PostProcessProfile blended = PostProcessVolume::Blend({all.begin(), all.end()});
    // The higher priority is laid over the lower by its weight: saturation 1.4 - 0.8 * 0.25 = 1.2
    // and exposure 1 - 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(blended.saturation, 1.4f + (0.6f - 1.4f) * 0.25f);
    EXPECT_FLOAT_EQ(blended.exposure, 0.5f);
    transition.SetEnabled(false);
    blended = PostProcessVolume::Blend({all.begin(), all.end()});
    EXPECT_FLOAT_EQ(blended.saturation, 1.4f);
}

TEST_F(SceneFixture, ParticlesBurstStopAndKeepTheirSpace)
{
    Node& node = scene.CreateNode("Effect");
    auto& ps = node.Add<ParticleSystem>();
    // With no steady emission the counts come from the bursts alone, and the fixed five-second
    // lifetime keeps particles from dying before the last step.
    ps.rateOverTime = 0.0f;
    ps.looping = false;
    ps.duration = 1.0f;
    ps.startLifetime = {5.0f, 5.0f};
    ps.startSpeed = {0.0f, 0.0f};
    ps.shape = ParticleShape::Point;
    ps.bursts = {{0.0f, 20}, {0.5f, 5}};
    EXPECT_TRUE(ps.IsPlaying()) << "plays when it wakes";
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 20u);
    // The clock now stands at 0.6, past the second burst at 0.5, so 20 + 5 particles exist.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 25u);
    ps.Simulate(0.5f);
    // At 1.1 s the duration of 1 is over, but the particles live for 5, so the system has stopped
    // playing and is still alive.
    EXPECT_FALSE(ps.IsPlaying()) << "a one-shot ends after its duration";
    EXPECT_TRUE(ps.IsAlive());

    // Local particles follow the node; world ones stay behind.
    node.SetLocalPosition({10, 0, 0});
    // With zero speed and a point shape the particle sits at the node's origin, so its world x is
    // the node's 10.
    EXPECT_FLOAT_EQ(ps.WorldPosition(ps.Particles()[0]).x, 10.0f);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    ps.simulationSpace = SimulationSpace::World;
    // Emitted while the node is at x = 10; moving the node to -10 afterwards must not drag the
    // particle along.
    ps.Emit(1);
    node.SetLocalPosition({-10, 0, 0});
    EXPECT_FLOAT_EQ(ps.WorldPosition(ps.Particles()[0]).x, 10.0f);
    ps.Simulate(6.0f);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "particles die at the end of their lifetime";
}

TEST_F(SceneFixture, WaterSurfaceDrawsWithTheMaterialItIsGiven)
{
    Node& sea = scene.CreateNode("Sea");
    auto& water = sea.Add<WaterSurface>();
    // The test never adds a MeshRenderer itself; it arrives with the WaterSurface.
    auto* renderer = sea.Get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), water.GetMaterial());
    auto themed = WaterSurface::CreateDefaultMaterial({0.1f, 0.2f, 0.3f, 1});
    water.SetMaterial(themed);
    EXPECT_EQ(renderer->SharedMaterial(), themed);
    // Changed after being handed over, to show that the renderer uses this very material and not a
    // copy.
    themed->SetFloat(ShaderIds::Offset, 0.7f);
    EXPECT_FLOAT_EQ(renderer->ActiveMaterial()->GetFloat(ShaderIds::Offset), 0.7f);
}

TEST_F(SceneFixture, NullRendererCullsLikeTheRealOne)
{
    Camera& camera = MakeCamera();
    (void)camera;
    MakeCube("Seen", {0, 0, 10}, opaque);
    MakeCube("Unseen", {0, 0, -10}, opaque);
    NullRenderer renderer;
    renderer.Render(scene);
    EXPECT_EQ(renderer.Stats().cameras, 1);
    EXPECT_EQ(renderer.Stats().meshesDrawn, 1);
    // Six faces of two triangles each, from the one cube in view.
    EXPECT_EQ(renderer.Stats().triangles, 12);
}
