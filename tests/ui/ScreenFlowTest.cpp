#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "ui/SpatialTransitionable.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

class FlowScreen : public UIScreen {
public:
    UIScreenId Id() const override { return UIScreenId::Title; }
};

// A title screen with one button, driven through real pointer samples: the press only lands
// once the screen and the button are fully shown and no transition blocks input.
TEST(ScreenFlow, APressReachesTheButtonOnlyWhenEverythingHasArrived)
{
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    SpatialTransitionableSettings grow;
    grow.scaleEnabled = true;
    grow.scaleShowDuration = 0.3f;

    engine::Node& root = scene.CreateNode("Screens");
    engine::Node& screenNode = scene.CreateNode("Title", &root);
    screenNode.Add<engine::RectTransform>();
    screenNode.Add<engine::Canvas>();
    auto& screen = screenNode.Add<FlowScreen>();
    engine::Node& buttonNode = scene.CreateNode("Play", &screenNode);
    buttonNode.Add<engine::RectTransform>().sizeDelta = {200, 80};
    engine::Node& face = scene.CreateNode("Face", &buttonNode);
    face.Add<engine::RectTransform>().sizeDelta = {200, 80};
    auto& image = face.Add<engine::Image>();
    auto& faceGrow = face.Add<SpatialTransitionable>(&grow);
    auto& button = buttonNode.Add<UIButton>();
    button.raycastable = &image;
    button.transitionables = {&faceGrow};
    screen.transitionables = {&button};
    root.Add<UIScreenManager>();
    auto& dispatcher = scene.Service<engine::PointerDispatcher>();

    int presses = 0;
    const auto onPressed = button.Pressed.Subscribe([&] { ++presses; });
    const auto tap = [&] {
        dispatcher.Process({engine::PointerAction::Press, 0, {270, 480}, {0, 0}});
        dispatcher.Process({engine::PointerAction::Release, 0, {270, 480}, {0, 0}});
    };

    tap();  // nothing shown yet
    loop.Step(0.1f);
    EXPECT_EQ(screen.State(), TransitionState::ShowStart);
    EXPECT_FALSE(dispatcher.Enabled());
    tap();  // in transition: input is off
    for (int i = 0; i < 3; ++i) {
        loop.Step(0.1f);
    }
    ASSERT_EQ(screen.State(), TransitionState::ShowFinish);
    EXPECT_TRUE(dispatcher.Enabled());
    EXPECT_EQ(presses, 0);
    tap();
    EXPECT_EQ(presses, 1);

    screen.Hide(0);  // on its way out the button takes no hits
    dispatcher.SetEnabled(true);
    tap();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace tuko
