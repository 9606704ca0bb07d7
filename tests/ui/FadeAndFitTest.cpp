/*
 * Steps a frame loop by hand and checks two groups of UI components in a bare scene. The fade
 * tests show and hide an image, a label and a panel, and look at the alpha, the enabled flag and
 * the transition state part-way and at the end. The fit tests build a camera rig and three
 * canvases, run one frame at a time, and check the sizes, anchors and world scale that
 * FitCanvasToCamera writes. In both fixtures the scene refers to the loop, so the loop is declared
 * first and destroyed last.
 */
#include <gtest/gtest.h>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/FadeRendererTransitionable.h"
#include "ui/FitCanvasToCamera.h"
#include "ui/TransitionableLabel.h"

namespace tuko {
namespace {

using S = TransitionState;

class FadeTest : public ::testing::Test {
protected:
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when
        // the division lands just below a whole number. 0.21 s gives 21 frames.
        for (int frames = static_cast<int>(seconds / 0.01f + 0.5f); frames > 0; --frames) {
            loop.Step(0.01f);
        }
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    FadeTransitionableSettings settings;
};

TEST_F(FadeTest, AHiddenElementIsCulledAndFadesBackToItsOwnAlpha)
{
    engine::Node& node = scene.CreateNode("Icon");
    auto& image = node.Add<engine::Image>();
    // Set before the fade is added, because the fade takes the alpha it finds as the one to return
    // to and then drops it to zero.
    image.SetAlpha(0.6f);
    auto& fade = node.Add<FadeRendererTransitionable>(&settings);
    EXPECT_FALSE(image.Enabled());
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);

    fade.showOrder = 2;  // 0.1 s late
    fade.Show(0);
    EXPECT_TRUE(image.Enabled());
    Run(0.1f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
    // The delay has passed by now, so this time goes to the fade itself.
    Run(0.21f);
    EXPECT_EQ(fade.State(), S::ShowFinish);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.6f);

    fade.Hide(0);
    Run(0.1f);
    // The image has to stay enabled while it fades and is switched off only once the hide has
    // finished.
    EXPECT_TRUE(image.Enabled());
    EXPECT_GT(image.Alpha(), 0.0f);
    EXPECT_LT(image.Alpha(), 0.6f);
    Run(0.11f);
    EXPECT_EQ(fade.State(), S::HideFinish);
    EXPECT_FALSE(image.Enabled());
}

TEST_F(FadeTest, AHiddenLabelIsOnlyTransparent)
{
    engine::Node& node = scene.CreateNode("Caption");
    auto& text = node.Add<engine::Label>();
    auto& label = node.Add<TransitionableLabel>(&settings);
    EXPECT_TRUE(text.Enabled());
    EXPECT_FLOAT_EQ(text.Alpha(), 0.0f);
    // Changing the text of a hidden label must not reveal it: the state stays at HideFinish.
    label.SetText("Paused");
    EXPECT_EQ(text.Text(), "Paused");
    EXPECT_EQ(label.State(), S::HideFinish);
    label.ShowInstant();
    EXPECT_FLOAT_EQ(text.Alpha(), 1.0f);
    label.HideInstant();
    EXPECT_TRUE(text.Enabled());
    EXPECT_FLOAT_EQ(text.Alpha(), 0.0f);
}

TEST_F(FadeTest, AGroupFadeSwitchesRenderersUnlessToldNotTo)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipSetActive" : "switching");
        engine::Node& node = scene.CreateNode("Panel");
        auto& group = node.Add<engine::AlphaGroup>();
        group.SetAlpha(0.8f);
        // The mesh sits on a child node, so the test also covers renderers below the faded node.
        auto& mesh = scene.CreateNode("Model", &node).Add<engine::MeshRenderer>();
        // skipSetActive is editor data: on before the effect first initializes.
        auto& fade = node.Add<FadeGroupTransitionable>();
        fade.skipSetActive = skip;
        fade.settings = &settings;
        fade.Show(0);
        EXPECT_TRUE(mesh.Enabled());
        Run(0.25f);
        EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);
        fade.Hide(0);
        Run(0.25f);
        EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
        // Reads as two cases: with skip false the hidden panel's mesh is off, with skip true it is
        // still on.
        EXPECT_EQ(mesh.Enabled(), skip);
    }
}

class FitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Node& rig = scene.CreateNode("Rig");
        rig.SetLocalPosition({0, 0, 0});
        rig.SetLocalEulerAngles({0, 30, 0});  // the fit works in the rig's own heading
        engine::Node& cameraNode = scene.CreateNode("Camera", &rig);
        cameraNode.SetLocalPosition({0, 12, -9});
        cameraNode.SetLocalEulerAngles({55, 0, 0});
        camera = &cameraNode.Add<engine::Camera>();
        // Fixes the view to the size the headless platform reports, so camera and safe area speak
        // of the same screen.
        camera->SetScreenSizeOverride({540, 960});
        worldCanvas = &scene.CreateNode("WorldCanvas").Add<engine::RectTransform>();
        characterCanvas = &scene.CreateNode("CharacterCanvas").Add<engine::RectTransform>();
        overlay = &scene.CreateNode("Overlay").Add<engine::RectTransform>();
        world = &scene.CreateNode("World");
    }
    // Adds a fit with its references filled in; passing false leaves out the camera alone. The fit
    // does its work in a later loop.Step, so tests can still change fields first.
    FitCanvasToCamera& Fit(bool withCamera = true)
    {
        auto& fit = scene.CreateNode("Fit").Add<FitCanvasToCamera>();
        fit.worldCamera = withCamera ? camera : nullptr;
        fit.worldCanvas = worldCanvas;
        fit.characterCanvas = characterCanvas;
        fit.overlayCanvas = overlay;
        fit.world = world;
        fit.platform = &platform;
        return fit;
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::HeadlessPlatform platform{{540, 960}};
    engine::Camera* camera = nullptr;
    engine::RectTransform *worldCanvas = nullptr, *characterCanvas = nullptr, *overlay = nullptr;
    engine::Node* world = nullptr;
};

TEST_F(FitTest, ZeroInsetsSpanTheWholeViewAndSafeAreaInsetsShrinkIt)
{
    engine::log::Capture capture;
    auto& fit = Fit();
    loop.Step(0.02f);
    EXPECT_TRUE(capture.Contains("Screen size: 540 by 960"));
    EXPECT_TRUE(capture.Contains("Screen safe area: (x:0, y:0, width:540, height:960)"));
    EXPECT_TRUE(capture.Contains("UI Offset: (l:0 r:0 t:0 b:0)"));

    // Kept as the baseline that the inset sizes below are measured against.
    const glm::vec2 full = worldCanvas->Size();
    ASSERT_GT(full.x, 0.0f);
    ASSERT_GT(full.y, 0.0f);
    EXPECT_EQ(overlay->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(overlay->anchorMax, glm::vec2(1, 1));
    // Centred across (x = -X + 0), and from -C/2 in depth.
    EXPECT_NEAR(worldCanvas->GetNode().LocalPosition().x, -full.x / 2, 1e-3f);
    EXPECT_NEAR(worldCanvas->GetNode().LocalPosition().z, -full.y / 2, 1e-3f);
    EXPECT_EQ(characterCanvas->Size(), full);
    EXPECT_NEAR(world->LocalScale().x, full.x / full.y * 2.0f, 1e-4f);

    // A notch of 96 px at the top and a home bar of 48 px at the bottom, 27 px on the left.
    platform.SetSafeAreaInsets({27, 96, 0, 48});
    loop.Step(0.02f);
    // The order differs between the two: the insets go in as left, top, right, bottom, while
    // Offset lists left, right, top, bottom.
    EXPECT_EQ(fit.UIOffset(), (FitCanvasToCamera::Offset{27, 0, 96, 48}));
    // As shares of the screen these are 0.05, 0.1 and 0.05. The overlay therefore spans 0.05 to 1
    // across and 0.05 to 0.9 upwards.
    const float l = 27.0f / 540, a = 96.0f / 960, b = 48.0f / 960;
    EXPECT_NEAR(overlay->anchorMin.x, l, 1e-6f);
    EXPECT_NEAR(overlay->anchorMin.y, b, 1e-6f);
    EXPECT_NEAR(overlay->anchorMax.x, 1.0f, 1e-6f);
    EXPECT_NEAR(overlay->anchorMax.y, 1 - a, 1e-6f);
    EXPECT_NEAR(worldCanvas->Size().x, full.x * (1 - l), 1e-3f);
    // The top and bottom shares are multiplied, not added: 0.9 * 0.95 leaves 0.855 of the height,
    // where adding them would leave 0.85.
    EXPECT_NEAR(worldCanvas->Size().y, full.y * (1 - a) * (1 - b), 1e-3f);

    // The per-level scale offset grows the world; tiny changes are ignored.
    fit.ScaleOffset = 0.004f;
    loop.Step(0.02f);
    // The expected scale still uses the full view's proportions, although the insets have changed
    // those of the canvas.
    EXPECT_NEAR(world->LocalScale().x, full.x / full.y * 2.0f, 1e-4f);
    fit.ScaleOffset = 0.25f;
    loop.Step(0.02f);
    EXPECT_NEAR(world->LocalScale().x, full.x / full.y * 2.0f * 1.25f, 1e-4f);
}

TEST_F(FitTest, AMissingReferenceIsReportedAndSwitchesTheFitOff)
{
    engine::log::Capture capture;
    auto& fit = Fit(false);
    loop.Step(0.02f);
    EXPECT_TRUE(capture.Contains("FitToCamera - one or more missing component references"));
    EXPECT_FALSE(capture.Contains("Screen size"));
    EXPECT_FALSE(fit.Enabled());
    // The anchors still have the value they had before any fit, so the failed one wrote nothing to
    // the overlay.
    EXPECT_EQ(overlay->anchorMin, glm::vec2(0.5f));

    // Enabled again with its camera, it fits.
    fit.worldCamera = camera;
    // The fit disabled itself when the camera was missing, so it has to be enabled again before
    // the next step.
    fit.SetEnabled(true);
    loop.Step(0.02f);
    EXPECT_EQ(overlay->anchorMin, glm::vec2(0.0f));
}

}  // namespace
}  // namespace tuko
