/*
 * Checks the title screen on the headless scene: which picture of Ruvo it shows, where a tap
 * leads, and what going back does. The fixture builds a two-world catalogue, a level manager and
 * the title, story and quit screens, but leaves the manager unstarted. Each test first sets the
 * collected items or changes the title's members, then calls Start, which starts the manager and
 * gives the title 1.5 s to arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/canvas/Graphic.h"
#include "engine/render/Texture.h"
#include "foundation/GameConfig.h"
#include "progression/LevelManager.h"
#include "progression/WorldCatalogue.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "ScreenScene.h"
#include "ui/TransitionableLabel.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;

class Title : public ScreenScene {
protected:
    void SetUp() override
    {
        ScreenScene::SetUp();
        first = &catalogue.AddWorld(1, "First");
        final = &catalogue.AddWorld(2, "Final");
        levels = &scene.CreateNode("Levels").Add<LevelManager>(catalogue);
        title = &TitleScreen::Create(kit, *root);
        story = &StoryScreen::Create(kit, *root);
        // As a popup, Quit opens over the title, which is why the back test can expect the title
        // to stay fully shown.
        scene.CreateNode("Quit", root).Add<PlainScreen>(SID::Quit).isPopup = true;
    }
    // Kept apart from SetUp so that a test can change what the title will find before it is shown.
    void Start()
    {
        StartManager();
        manager->Show(SID::Title);
        Seconds(1.5f);
    }

    WorldCatalogue catalogue;
    WorldRecord* first = nullptr;
    WorldRecord* final = nullptr;
    LevelManager* levels = nullptr;
    TitleScreen* title = nullptr;
    StoryScreen* story = nullptr;
};

// The name becomes part of the generated test's name, so it may hold only letters, digits and
// underscores.
struct FishingCase {
    const char* name;
    bool firstItem, finalItem, fishing;
};

class TitleFishing : public Title, public ::testing::WithParamInterface<FishingCase> {};

TEST_P(TitleFishing, RuvoGoesFishingOnceTheFinalWorldsItemIsHome)
{
    const FishingCase& c = GetParam();
    if (c.firstItem) {
        levels->SetHasCollectedWorldItem(*first);
    }
    if (c.finalItem) {
        levels->SetHasCollectedWorldItem(*final);
    }
    Start();
    ASSERT_EQ(title->State(), TransitionState::ShowFinish);
    EXPECT_EQ(title->ruvoFishing->ActiveSelf(), c.fishing);
    EXPECT_EQ(title->ruvoScooter->ActiveSelf(), !c.fishing);
    // The one shown comes in once a worker has painted it; the one not shown is never painted.
    engine::Node* shown = c.fishing ? title->ruvoFishing : title->ruvoScooter;
    // The worker paints in real time while frames advance simulated time, so each round sleeps 5
    // ms and then steps a frame to let the picture arrive. The 400 rounds give it at least two
    // seconds before the checks below fail.
    for (int i = 0; i < 400 && !shown->Get<engine::Image>()->sprite; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1);
    }
    EXPECT_EQ(title->ruvoFishing->Get<engine::Image>()->sprite != nullptr, c.fishing);
    EXPECT_EQ(title->ruvoScooter->Get<engine::Image>()->sprite != nullptr, !c.fishing);
}

// The middle case shows that an item from another world is not enough: Ruvo keeps his scooter
// until the final world's item is collected.
INSTANTIATE_TEST_SUITE_P(Items, TitleFishing,
    ::testing::Values(FishingCase{"nothing", false, false, false}, FishingCase{"firstOnly", true, false, false},
                      FishingCase{"final", true, true, true}),
    [](const ::testing::TestParamInfo<FishingCase>& info) { return std::string(info.param.name); });

TEST_F(Title, AFirstTapTellsTheIntroAndLaterTapsGoToTheWorlds)
{
    Start();
    EXPECT_EQ(title->label->Label()->Text(), "Tap to play");
    Tap({270, 480});
    Seconds(1.5f);
    EXPECT_EQ(manager->ActiveScreenId(), SID::Story);
    EXPECT_EQ(story->CurrentGroup(), StorySlideGroup::Intro);

    manager->Transition(SID::Story, SID::Title);
    Seconds(2.0f);
    // The same tap now leads elsewhere because of this flag. It is unset for the first tap, as
    // SetUp starts from an in-memory configuration.
    GameConfig::SetBool("HasCompletedTutorial", true);
    Tap({100, 200});
    Seconds(1.5f);
    EXPECT_EQ(manager->ActiveScreenId(), SID::WorldSelect);
}

TEST_F(Title, BackAsksToQuitAndTheTitleStays)
{
    Start();
    manager->TryGoBack();
    Seconds(0.5f);
    EXPECT_LT(manager->GetScreen(SID::Quit)->State(), TransitionState::HideStart);
    EXPECT_EQ(title->State(), TransitionState::ShowFinish);
}

TEST_F(Title, WithoutItsCharactersTheTitleStillComesAndGoes)
{
    // Cleared before Start, so that showing and hiding both run without either picture.
    title->ruvoScooter = title->ruvoFishing = nullptr;
    Start();
    EXPECT_EQ(title->State(), TransitionState::ShowFinish);
    manager->Hide(SID::Title);
    Seconds(1.5f);
    EXPECT_EQ(title->State(), TransitionState::HideFinish);
}

}  // namespace
}  // namespace tuko::test
