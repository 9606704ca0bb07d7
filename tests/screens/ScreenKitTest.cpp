#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/RenderSettings.h"
#include "screens/ScreenKit.h"
#include "ScreenScene.h"

namespace tuko::test {
namespace {

// Whatever the window and its insets, a screen's safe-area child covers exactly the platform's
// safe area, and the 540 x 960 layout keeps fitting: by width in portrait, by height in landscape.
TEST_F(ScreenScene, TheSafeAreaFollowsTheWindowAndItsInsets)
{
    struct Case {
        glm::ivec2 screen;
        engine::SafeAreaInsets insets;
        float layoutUnitsAcross;  // the canvas width in layout units along the short side
    };
    engine::Node& screenNode = kit.ScreenNode(*root, "Probe", 0);
    auto& canvas = *screenNode.Get<engine::Canvas>();
    engine::Node& safe = ScreenKit::SafeArea(screenNode);
    for (const Case c : {Case{{540, 960}, {0, 0, 0, 0}, 540}, Case{{1080, 2400}, {0, 120, 0, 60}, 540},
                         Case{{360, 640}, {10, 30, 10, 20}, 540}, Case{{1920, 1080}, {80, 0, 80, 40}, 960}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        platform.SetScreenSize(c.screen);
        platform.SetSafeAreaInsets(c.insets);
        scene.Service<engine::RenderSettings>().screenSize = c.screen;
        Frames(1);
        canvas.UpdateLayout();
        const float shortSide = static_cast<float>(std::min(c.screen.x, c.screen.y));
        EXPECT_NEAR(shortSide / canvas.ScaleFactor(), c.layoutUnitsAcross, 0.5f);

        const auto* rect = safe.Get<engine::RectTransform>();
        const glm::mat4 toScreen = canvas.LocalToOutput(safe);
        const glm::vec2 a = glm::vec2(toScreen * glm::vec4(rect->RectMin(), 0, 1));
        const glm::vec2 b = glm::vec2(toScreen * glm::vec4(rect->RectMax(), 0, 1));
        const engine::PixelRect want = platform.SafeArea();
        EXPECT_NEAR(std::min(a.x, b.x), static_cast<float>(want.x), 1.0f);
        EXPECT_NEAR(std::abs(b.x - a.x), static_cast<float>(want.width), 1.0f);
        EXPECT_NEAR(std::abs(b.y - a.y), static_cast<float>(want.height), 1.0f);
        // Top and bottom insets may differ, so the middle moves by half their difference.
        const float middle = (a.y + b.y) * 0.5f;
        const float fromTop = static_cast<float>(c.insets.top) + static_cast<float>(want.height) * 0.5f;
        const float fromBottom = static_cast<float>(c.insets.bottom) + static_cast<float>(want.height) * 0.5f;
        EXPECT_TRUE(std::abs(middle - fromTop) < 1.0f || std::abs(middle - fromBottom) < 1.0f) << middle;
    }
}

}  // namespace
}  // namespace tuko::test
