#include <gtest/gtest.h>

#include "engine/canvas/Slider.h"
#include "engine/render/RenderSettings.h"
#include "foundation/SystemManager.h"
#include "screens/BusyScreen.h"
#include "screens/DialogScreen.h"
#include "screens/PauseScreen.h"
#include "screens/QuitScreen.h"
#include "screens/SettingsScreen.h"
#include "ScreenScene.h"
#include "ui/UIButton.h"
#include "ui/UIToggle.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;

class PopupScreens : public ScreenScene {
protected:
    void SetUp() override
    {
        ScreenScene::SetUp();
        pause = &PauseScreen::Create(kit, *root);
        quit = &QuitScreen::Create(kit, *root);
        dialog = &DialogScreen::Create(kit, *root);
        busy = &BusyScreen::Create(kit, *root);
        title = &scene.CreateNode("Title", root).Add<PlainScreen>(SID::Title);
        StartManager();
        Seconds(0.5f);
    }
    bool Blurred() { return scene.Service<engine::RenderSettings>().blur.isActive; }
    void Press(UIButton& button) { button.Click({}); }

    PauseScreen* pause = nullptr;
    QuitScreen* quit = nullptr;
    DialogScreen* dialog = nullptr;
    BusyScreen* busy = nullptr;
    PlainScreen* title = nullptr;
};

TEST_F(PopupScreens, PauseBlursWhileUpAndBackClosesIt)
{
    ShowNow(SID::Pause);
    EXPECT_EQ(pause->State(), TransitionState::ShowFinish);
    EXPECT_TRUE(Blurred());
    EXPECT_EQ(ScreenKit::Caption(*pause->resumeButton).Text(), "Resume");

    manager->TryGoBack();
    Seconds(1.0f);
    EXPECT_EQ(pause->State(), TransitionState::HideFinish);
    EXPECT_FALSE(Blurred());
    EXPECT_EQ(manager->ActiveScreenId(), SID::Title) << "a popup never becomes the active screen";
}

}  // namespace
}  // namespace tuko::test
