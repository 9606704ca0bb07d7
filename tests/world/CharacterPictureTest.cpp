// Both windows drawn by the character camera over a standing board at phone size: Tuko teal in
// the top-right panel, Ruvo red in the top-left one, and the board still in between.
#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/common/BoardOnStage.h"
#include "tests/common/TestWindow.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/characters/CharacterAnimations.h"
#include "content/data/CatalogueLoader.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "puzzle/GameController.h"
#include "world/characters/CharacterStage.h"

namespace tuko {
namespace {

using namespace tuko::engine;

// Share of the pixels inside a panel's rectangle whose colour is near the reference.
float ShareNear(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, const Canvas& canvas, const RectTransform& panel, glm::vec3 reference)
{
    // Takes the panel's corners from its own space to output pixels, so the sampled area follows
    // the canvas scale.
    const glm::mat4 toScreen = canvas.LocalToOutput(panel.GetNode());
    const glm::vec2 lo(toScreen * glm::vec4(panel.RectMin(), 0.0f, 1.0f));
    const glm::vec2 hi(toScreen * glm::vec4(panel.RectMax(), 0.0f, 1.0f));
    int near = 0;
    int total = 0;
    // The smaller corner is picked per axis, since the transform may flip one. Steps of 2 both
    // ways sample about a quarter of the pixels.
    for (int y = static_cast<int>(std::min(lo.y, hi.y)); y < static_cast<int>(std::max(lo.y, hi.y)); y += 2) {
        for (int x = static_cast<int>(std::min(lo.x, hi.x)); x < static_cast<int>(std::max(lo.x, hi.x)); x += 2) {
            // Skipped before the total is raised, so a panel partly off the screen is judged by
            // its visible part.
            if (x < 0 || y < 0 || x >= size.x || y >= size.y) {
                continue;
            }
            // Pixel rows run opposite to y: at a height of 960, y 0 is row 959 and y 959 is row 0.
            const std::size_t row = static_cast<std::size_t>(size.y - 1 - y);
            const std::uint8_t* p = &rgba[(row * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
            // Distance between colours with channels from 0 to 1. Being off by 0.1 in all three
            // gives 0.17 and counts; 0.12 gives 0.21 and does not.
            near += glm::distance(glm::vec3(p[0], p[1], p[2]) / 255.0f, reference) < 0.2f;
            ++total;
        }
    }
    // With no pixel sampled the share is 0, which avoids a division by zero and fails the check
    // for a minimum share.
    return total ? static_cast<float>(near) / static_cast<float>(total) : 0.0f;
}

TEST(CharacterPicture, BothWindowsShowTheirCharactersAtPhoneSize)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& platform = window.platform;
    auto& renderer = window.renderer;
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();

    // The scheduler is shared by the whole process, so events left by an earlier test must not
    // fire in this scene.
    EventScheduler::Clear();
    {
        // The loop is declared first because the scene and the render hook use it; locals are
        // destroyed in reverse, so it goes last.
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = platform->ScreenSize();
        ThemeLibrary library(scene, *loaded.catalogue);
        BoardStage stage(scene, *library.Theme("B"), nullptr);
        content::CharacterAnimations animations;
        CharacterStage characters(scene, stage, animations, 5);
        // Draws once in each stepped frame, so the pixels read later show the last step.
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(scene); });

        ASSERT_TRUE(test::GenerateLevel(loop, stage, loaded.catalogue->FindLevel(305)->GetParameters(), true));
        test::ShowBoard(loop, stage, 600);
        characters.Manager().PlayContinueSequence();
        // 90 steps of 1/60 s make 1.5 s, time for the windows to finish opening.
        for (int i = 0; i < 90; ++i) {
            loop.Step(1.0f / 60.0f);
        }

        std::vector<std::uint8_t> pixels;
        glm::ivec2 size;
        ASSERT_TRUE(renderer->ReadPixels(pixels, size));
        // Written ahead of the colour checks, so the picture is there to look at when one of them
        // fails.
        WritePng("character_picture.png", pixels, size);

        const Canvas& canvas = *stage.overlayCanvas->GetNode().Parent()->Get<Canvas>();
        const glm::vec3 teal(0.25f, 0.72f, 0.66f);
        // The two references lie about 0.77 apart, far more than twice the 0.2 tolerance, so no
        // pixel can count as both.
        const glm::vec3 red(0.72f, 0.29f, 0.23f);
        const float tukoInHis = ShareNear(pixels, size, canvas, characters.TukoPanel(), teal);
        const float ruvoInHis = ShareNear(pixels, size, canvas, characters.RuvoPanel(), red);
        EXPECT_GT(tukoInHis, 0.08f) << "Tuko is not in his window";
        EXPECT_GT(ruvoInHis, 0.08f) << "Ruvo is not in his window";
        // Each in his own: not the other way round.
        EXPECT_LT(ShareNear(pixels, size, canvas, characters.TukoPanel(), red), 0.02f);
        EXPECT_LT(ShareNear(pixels, size, canvas, characters.RuvoPanel(), teal), 0.02f);
        // The windows leave the middle of the screen to the board.
        EXPECT_LT(characters.TukoPanel().Size().x * 2.0f + 40.0f, static_cast<float>(size.x));
    }
    // Runs after the inner block has destroyed the stage and the scene, so events queued during
    // their teardown are dropped as well.
    EventScheduler::Clear();
}

}  // namespace
}  // namespace tuko
