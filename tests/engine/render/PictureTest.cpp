// Draws a small scene for real (under Xvfb in CI) and checks pixels where the sky, a lit tile,
// a shadow on the ground and text must be. Saves the picture as render_picture.png for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace tuko::engine;

namespace {

struct Rgb {
    float r, g, b;
    // The weights add up to 1, so white gives 1 and black 0. Green counts most: pure green alone
    // gives about 0.72.
    float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// Holds four bytes per pixel with the top row first, while At takes points counted from the
// bottom. At needs a picture of at least one pixel, because std::clamp requires an upper bound no
// lower than its lower one.
struct Picture {
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0};
    // Screen point (origin bottom-left), averaged over a 3x3 patch.
    Rgb At(glm::vec2 p) const
    {
        Rgb sum{0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // Clamping repeats the border pixels, so a point on or beyond the edge still
                // averages nine samples.
                const int x = std::clamp(static_cast<int>(p.x) + dx, 0, size.x - 1);
                // Turns the bottom-up y into a top-down row: in a picture 240 high, y = 234 is row
                // 5.
                const int row = std::clamp(size.y - 1 - static_cast<int>(p.y) + dy, 0, size.y - 1);
                const std::uint8_t* px = &pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
                // Dividing by 255 brings a byte to 0..1, and dividing by 9 makes the nine samples
                // an average.
                sum.r += px[0] / 255.0f / 9.0f;
                sum.g += px[1] / 255.0f / 9.0f;
                sum.b += px[2] / 255.0f / 9.0f;
            }
        }
        return sum;
    }
};

}  // namespace

// One window and renderer for the whole suite: a small sunny scene with a tile, a pillar that
// throws a shadow, and a label on a dark panel.
class RenderedPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WindowOptions options;
        // The sky sample at (160, 234) and the panel's sampling grid are fixed pixel positions
        // that count on this size.
        options.size = {320, 240};
        options.fitToDesktop = false;
        options.resizable = false;
        options.vsync = false;
        platform = SdlPlatform::Create(options, error).release();
        // The renderer is created only once there is a window. If either step fails its pointer
        // stays null, and SetUp reports the text left in error.
        if (platform) {
            renderer = CreateGlRenderer(error).release();
        }
    }
    static void TearDownTestSuite()
    {
        // Torn down in the reverse order of creation, the renderer before the window it was made
        // for. These are raw pointers released from their owners, so nothing else deletes them.
        delete renderer;
        delete platform;
        renderer = nullptr;
        platform = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
        ASSERT_NE(renderer, nullptr) << error;
        RenderSettings& settings = scene.Service<RenderSettings>();
        // Draw later expects the picture read back to have exactly this size.
        settings.screenSize = platform->ScreenSize();

        sun.SetLocalEulerAngles({50, -50, 0});
        sun.Add<DirectionalLight>();
        cameraNode.SetLocalPosition({0, 4, -9});
        cameraNode.SetLocalEulerAngles({20, 0, 0});
        camera.fieldOfView = 50.0f;

        // One material serves all three meshes; their different colours are given to the mesh
        // builder instead.
        auto lit = std::make_shared<Material>("Lit");
        Node& ground = scene.CreateNode("Ground");
        // The box is 0.2 thick, so a centre at -0.1 puts its top at y = 0. The tile and pillar
        // stand on that height, and the shadow test computes its point there.
        ground.SetLocalPosition({0, -0.1f, 4});
        ground.Add<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Box({24, 0.2f, 24}, {0.9f, 0.85f, 0.75f, 1})), lit);
        Node& tile = scene.CreateNode("Tile");
        // The hexagon rises from y = 0 to 0.4, so the middle of its top is (-2.5, 0.4, 1), the
        // point the tests project. Moving the tile means changing those points too.
        tile.SetLocalPosition({-2.5f, 0, 1});
        tile.Add<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Hexagon(1.0f, 0.4f, 0.05f, {0.45f, 0.8f, 0.35f, 1})), lit);
        Node& pillar = scene.CreateNode("Pillar");
        // Three units high and centred at 1.5, the pillar stands on the ground. The shadow test
        // repeats this centre as its starting point.
        pillar.SetLocalPosition({2, 1.5f, 0});
        pillar.Add<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Box({1, 3, 1}, {0.8f, 0.8f, 0.85f, 1})), lit);

        Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.Add<Canvas>();
        Node& panel = scene.CreateNode("Panel", &canvasNode);
        auto& panelRect = panel.Add<RectTransform>();
        // With anchors and pivot in the bottom-left corner, the panel covers x 8 to 158 and y 8 to
        // 64. PanelRange samples strictly inside that area.
        panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = {0, 0};
        panelRect.sizeDelta = {150, 56};
        panelRect.SetAnchoredPosition({8, 8});
        auto& panelImage = panel.Add<Image>();
        panelImage.type = ImageType::Rounded;
        panelImage.color = {0.1f, 0.12f, 0.2f, 1};
        Node& text = scene.CreateNode("Text", &panel);
        text.Add<RectTransform>().Stretch({10, 10, 6, 6});
        auto& label = text.Add<Label>();
        label.fontSize = 36.0f;
        label.SetText("<b>TUKO</b>");
        // The hook makes each loop step render the scene. It captures this, so its subscription is
        // kept in a member of the fixture.
        renderHook = loop.AddHook(FramePhase::Render, [this](float) { renderer->Render(scene); });
    }

    Picture Draw(const char* file)
    {
        // The hook installed in SetUp renders during these steps, so a change made by a test
        // before calling Draw has had two frames to take effect when the pixels are read.
        loop.Step(1.0f / 60.0f);
        loop.Step(1.0f / 60.0f);
        Picture picture;
        EXPECT_TRUE(renderer->ReadPixels(picture.pixels, picture.size));
        EXPECT_EQ(picture.size, scene.Service<RenderSettings>().screenSize);
        WritePng(file, picture.pixels, picture.size);
        return picture;
    }
    // Drops the depth and keeps the x and y that Picture::At takes.
    glm::vec2 Project(glm::vec3 world) const { return glm::vec2(camera.WorldToScreenPoint(world)); }
    // The text's panel: brightest and darkest luminance inside it.
    static glm::vec2 PanelRange(const Picture& picture)
    {
        // Both start at the opposite end of the range, so the first sample replaces them.
        float brightest = 0.0f;
        float darkest = 1.0f;
        // Steps of 2 with 3x3 patches leave no gaps between samples, so a thin glyph stroke cannot
        // slip through unseen.
        for (int y = 16; y < 60; y += 2) {
            for (int x = 14; x < 150; x += 2) {
                const float l = picture.At({static_cast<float>(x), static_cast<float>(y)}).Luma();
                brightest = std::max(brightest, l);
                darkest = std::min(darkest, l);
            }
        }
        // The brightest value travels in x and the darkest in y.
        return {brightest, darkest};
    }
    // The sharpest step between neighbouring pixels along a row through the tile's edge.
    float EdgeSharpness(const Picture& picture) const
    {
        const glm::vec2 c = Project({-2.5f, 0.4f, 1});
        float sharpest = 0.0f;
        // Covers 40 pixels either side of the middle of the tile's top. Neighbouring patches share
        // two of their three columns, so a hard step of 0.6 measures only 0.2; the result is meant
        // for comparing pictures, not as an absolute contrast.
        for (int x = static_cast<int>(c.x) - 40; x < static_cast<int>(c.x) + 40; ++x) {
            const float a = picture.At({static_cast<float>(x), c.y}).Luma();
            const float b = picture.At({static_cast<float>(x + 1), c.y}).Luma();
            sharpest = std::max(sharpest, std::abs(a - b));
        }
        return sharpest;
    }

    // Shared by the suite because the static set-up and tear-down functions manage them. The scene
    // below is built anew for each test.
    static inline SdlPlatform* platform = nullptr;
    static inline IRenderer* renderer = nullptr;
    static inline std::string error;

    // Declaration order matters: the scene needs the loop, and the nodes and camera need the
    // scene. The subscription comes last, so it is destroyed first, while everything its callback
    // uses still exists.
    FrameLoop loop{0};
    Scene scene{loop};
    Node& sun = scene.CreateNode("Sun");
    Node& cameraNode = scene.CreateNode("Camera");
    Camera& camera = cameraNode.Add<Camera>();
    Subscription renderHook;
};

TEST_F(RenderedPicture, SkyLitTileShadowAndTextLandWhereExpected)
{
    const Picture picture = Draw("render_picture.png");
    auto project = [&](glm::vec3 world) { return Project(world); };

    const Rgb sky = picture.At({160, 234});
    EXPECT_GT(sky.b, 0.6f);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the sky is blue";

    const Rgb tileTop = picture.At(project({-2.5f, 0.4f, 1}));
    EXPECT_GT(tileTop.g, tileTop.r + 0.1f) << "the tile top is green";
    EXPECT_GT(tileTop.g, 0.55f) << "and lit";

    // Where the pillar's middle throws its shadow, along the light, on the ground.
    const glm::vec3 dir = sun.Forward();
    const glm::vec3 mid(2, 1.5f, 0);
    // Follows the light from the pillar's middle down to y = 0. The factor is positive because the
    // light points downwards: with dir.y = -0.75 it would be 1.5 / 0.75 = 2.
    const glm::vec3 shadowPoint = mid + dir * (-mid.y / dir.y);
    const Rgb shadowed = picture.At(project(shadowPoint));
    // Open ground in front of the pillar and clear of the tile, on the same surface as the shadow
    // point, so light is what sets the two apart.
    const Rgb litGround = picture.At(project({0, 0, -2}));
    EXPECT_LT(shadowed.Luma(), litGround.Luma() * 0.8f) << "the shadow is darker than lit ground";
    EXPECT_GT(shadowed.Luma(), litGround.Luma() * 0.3f) << "but soft, not black";

    // White glyphs on the dark panel.
    const glm::vec2 range = PanelRange(picture);
    EXPECT_GT(range.x, 0.8f) << "text is drawn";
    EXPECT_LT(range.y, 0.25f) << "on its panel";
}

TEST_F(RenderedPicture, BlurSoftensTheWorldButNotTheInterface)
{
    // Measured in the same scene before blur is switched on, so the limit below is relative and
    // needs no fixed sharpness value.
    const float sharp = EdgeSharpness(Draw("render_sharp.png"));
    scene.Service<RenderSettings>().blur.SetActive(true);
    const Picture blurred = Draw("render_blurred.png");
    EXPECT_LT(EdgeSharpness(blurred), sharp * 0.6f) << "the tile's edge is softened";
    const glm::vec2 range = PanelRange(blurred);
    // Blurred glyphs would mix with the dark panel and lose their peak brightness, so the limits
    // are the same as in the unblurred picture.
    EXPECT_GT(range.x, 0.8f) << "the text over it stays crisp";
    EXPECT_LT(range.y, 0.25f);
}

// A mesh that gives its arrays back once uploaded keeps its bounds and triangle count, and is
// still drawn long after: its GPU copy is the only one left, so it must never be evicted.
TEST_F(RenderedPicture, AMeshReleasedAfterUploadKeepsDrawing)
{
    Node& tile = *scene.Find("Tile");
    auto* renderer = tile.Get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    Mesh& mesh = *renderer->mesh;
    const std::size_t triangles = mesh.TriangleCount();
    const Bounds bounds = mesh.GetBounds();
    mesh.releaseAfterUpload = true;

    const Rgb before = Draw("render_released_before.png").At(Project({-2.5f, 0.4f, 1}));
    EXPECT_TRUE(mesh.IsReleased());
    EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty()) << "no CPU copy left";
    EXPECT_EQ(mesh.TriangleCount(), triangles);
    EXPECT_EQ(mesh.GetBounds().Center(), bounds.Center());

    // Out of view for longer than an unused GPU copy is kept, then back.
    tile.SetActive(false);
    for (int i = 0; i < 400; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    tile.SetActive(true);
    const Rgb after = Draw("render_released_after.png").At(Project({-2.5f, 0.4f, 1}));
    EXPECT_NEAR(after.g, before.g, 0.02f) << "the tile is drawn as before";
    EXPECT_GT(after.g, after.r + 0.1f);

    // Once the mesh itself is gone, so is its GPU copy.
    const int held = RenderedPicture::renderer->Stats().meshesHeld;
    renderer->mesh.reset();
    for (int i = 0; i < 61; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(RenderedPicture::renderer->Stats().meshesHeld, held - 1);
}
