/*
 * Builds the screens around the game under one root and picks which story is told. A single
 * ScreenKit is made first and handed to each builder; the story and controls screens are
 * remembered for later calls. TellStory turns a group name into slides and a transition away from
 * the level select.
 */
#include "screens/FrontScreens.h"

#include <array>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/BusyScreen.h"
#include "screens/ControlsScreenBuilder.h"
#include "screens/DialogScreen.h"
#include "screens/PauseScreen.h"
#include "screens/QuitScreen.h"
#include "screens/ScreenKit.h"
#include "screens/SettingsScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "screens/TutorialScreenBuilder.h"
#include "screens/VictoryScreen.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

// The array's length comes from StorySlideGroupCount: a row too many does not compile, while a row
// too few leaves a blank pair that an empty name would match.
constexpr std::array<std::pair<std::string_view, StorySlideGroup>, StorySlideGroupCount> kStoryNames{{
    {"Intro", StorySlideGroup::Intro},
    {"EndOfWorld1", StorySlideGroup::EndOfWorld1},
    {"EndOfWorld2", StorySlideGroup::EndOfWorld2},
    {"EndOfWorld3", StorySlideGroup::EndOfWorld3},
    {"EndOfWorld4", StorySlideGroup::EndOfWorld4},
    {"EndOfWorld5", StorySlideGroup::EndOfWorld5},
    {"Outro", StorySlideGroup::Outro},
}};

}  // namespace

// Names must match exactly, case included: "Outro" is found, "outro" gives nullopt.
std::optional<StorySlideGroup> StoryGroupNamed(std::string_view name)
{
    for (const auto& [known, group] : kStoryNames) {
        if (name == known) {
            return group;
        }
    }
    return std::nullopt;
}

FrontScreens::FrontScreens(engine::Scene& scene, engine::Node& root, engine::IPlatform& platform, engine::Node* cameraHolder,
                           FitCanvasToCamera* fitToCamera, Character* tuko, Character* ruvo)
    : _kit(std::make_unique<ScreenKit>(scene, &platform))
{
    _controls = &BuildControlsScreen(*_kit, root);
    BuildTutorialScreen(*_kit, root, {cameraHolder, tuko, ruvo});
    TitleScreen::Create(*_kit, root);
    _story = &StoryScreen::Create(*_kit, root);
    VictoryScreen& victory = VictoryScreen::Create(*_kit, root);
    victory._cameraHolder = cameraHolder;
    victory._fitToCamera = fitToCamera;
    PauseScreen::Create(*_kit, root);
    SettingsScreen::Create(*_kit, root);
    QuitScreen::Create(*_kit, root);
    DialogScreen::Create(*_kit, root);
    BusyScreen::Create(*_kit, root);
}

// Defined here, where ScreenKit is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FrontScreens::~FrontScreens() = default;

void FrontScreens::TellStory(UIScreenManager& manager, const std::string& group)
{
    if (const std::optional<StorySlideGroup> slides = StoryGroupNamed(group)) {
        // The slides are chosen before the transition, so the story screen starts with the right
        // group.
        _story->SetActiveSlides(*slides);
        manager.Transition(UIScreenId::LevelSelect, UIScreenId::Story);
    } else {
        manager.Transition(UIScreenId::LevelSelect, UIScreenId::WorldSelect);
    }
}

void FrontScreens::ChooseStory(StorySlideGroup group) { _story->SetActiveSlides(group); }

}  // namespace tuko
