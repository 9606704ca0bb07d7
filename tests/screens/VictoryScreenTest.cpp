/*
 * Shows the victory popup over a won screen and checks its cheer, its ways out and its camera
 * movement. Each test starts from the game screen with a bare node standing in as the camera
 * holder. The tests share the stored HasCompletedTutorial flag with the popup, which reads it when
 * shown and then sets it, so a test must set the flag before showing the popup.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/GameConfig.h"
#include "screens/VictoryScreen.h"
#include "ScreenScene.h"
#include "ui/TransitionableLabel.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;

class Victory : public ScreenScene {
protected:
    void SetUp() override
    {
        ScreenScene::SetUp();
        victory = &VictoryScreen::Create(kit, *root);
        camera = &scene.CreateNode("CameraHolder");
        // Set before the manager starts and the popup is shown, so that the movement acts on a
        // node the tests can measure.
        victory->_cameraHolder = camera;
        StartManager();
        manager->Show(SID::Game);
        Seconds(0.5f);
    }
    std::string Cheer() const { return victory->_label->Label()->Text(); }
    // One victory: shown, read, and left with a tap at the middle of the screen.
    std::string Win()
    {
        ShowNow(SID::Victory);
        // Read while the popup is up; the tap that follows sends it away.
        const std::string cheer = Cheer();
        Tap({270, 480});
        Seconds(2.0f);
        return cheer;
    }

    VictoryScreen* victory = nullptr;
    engine::Node* camera = nullptr;
};

TEST_F(Victory, SixVictoriesShowSixCheersAndTheSeventhRepeatsTheFirst)
{
    GameConfig::SetBool("HasCompletedTutorial", true);
    std::vector<std::string> cheers;
    for (int i = 0; i < 7; ++i) {
        cheers.push_back(Win());
        ASSERT_EQ(victory->State(), TransitionState::HideFinish) << "victory " << i + 1 << " was not left";
        // A victory is left to level select, so the game has to be shown again before the next
        // win.
        manager->Transition(SID::LevelSelect, SID::Game);
        Seconds(0.5f);
    }
    // Seven wins give the cheers 0 to 6. The set drops duplicates, so a size of 6 means that the
    // first six all differ.
    const std::set<std::string> distinct(cheers.begin(), cheers.begin() + 6);
    EXPECT_EQ(distinct.size(), 6u);
    for (const std::string& cheer : distinct) {
        EXPECT_EQ(cheer.find("!!!"), std::string::npos) << cheer;
    }
    EXPECT_EQ(cheers[6], cheers[0]);
}

// The tap and the back key must leave the same way: hidden, and on from the screen that was won:
// to world selection after the tutorial the first time, to level select from the game, also
// when a level came before the tutorial.
TEST_F(Victory, ABackPressLeavesExactlyAsATap)
{
    struct Case {
        const char* name;
        bool tutorialDone;
        bool useBack;
        SID under;
    };
    for (const Case c : {Case{"tap after tutorial", true, false, SID::Game}, Case{"back after tutorial", true, true, SID::Game},
                         Case{"tap ending tutorial", false, false, SID::Tutorial},
                         Case{"back ending tutorial", false, true, SID::Tutorial},
                         Case{"first victory won on the game", false, false, SID::Game}}) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because showing the popup stores true and would turn the later
        // tutorial cases into ordinary ones.
        GameConfig::SetBool("HasCompletedTutorial", c.tutorialDone);
        manager->Transition(manager->ActiveScreenId(), c.under);
        Seconds(0.5f);
        ShowNow(SID::Victory);
        // The stored flag decides this, not the screen below: the last case wins on the game with
        // the flag unset and still counts as the tutorial. The flag is already true on the next
        // line, so the popup must remember what it read.
        EXPECT_EQ(victory->IsTutorial(), !c.tutorialDone);
        EXPECT_TRUE(GameConfig::GetBool("HasCompletedTutorial", false));
        if (c.useBack) {
            manager->TryGoBack();
        } else {
            // Away from the middle on purpose: a tap near the edge has to work as well.
            Tap({100, 800});
        }
        Seconds(2.0f);
        EXPECT_EQ(victory->State(), TransitionState::HideFinish);
        EXPECT_EQ(manager->ActiveScreenId(), SID::LevelSelect);
        EXPECT_EQ(manager->GetScreen(c.under)->State(), TransitionState::HideFinish);
    }
}

TEST_F(Victory, ThePromptComesLateAndTheCameraRisesAndCircles)
{
    manager->Show(SID::Victory);
    Seconds(1.0f);
    EXPECT_EQ(victory->_tapToContinueLabel->State(), TransitionState::HideFinish) << "not before its delay";
    Seconds(1.5f);
    EXPECT_LT(victory->_tapToContinueLabel->State(), TransitionState::HideStart);
    EXPECT_EQ(victory->_tapToContinueLabel->Label()->Text(), "Continue");
    EXPECT_NEAR(camera->LocalPosition().y, victory->_raiseHeight.y, 1e-4f);
    const glm::quat before = camera->LocalRotation();
    Seconds(3.0f);
    // For unit rotations the dot product is the cosine of half the angle between them, so 0.9999
    // stands for a turn of about 1.6 degrees. The absolute value is needed because a quaternion
    // and its negative are the same rotation.
    EXPECT_LT(std::abs(glm::dot(before, camera->LocalRotation())), 0.9999f) << "still circling";
}

}  // namespace
}  // namespace tuko::test
