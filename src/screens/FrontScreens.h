#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screens/StorySlideGroup.h"

namespace tuko {

class Character;
class ControlsScreen;
class FitCanvasToCamera;
class ScreenKit;
class StoryScreen;
class UIScreenManager;
namespace engine {
class IPlatform;
class Node;
class Scene;
}  // namespace engine

// "Intro", "EndOfWorld1" ... "EndOfWorld5", "Outro"; none for any other name.
std::optional<StorySlideGroup> StoryGroupNamed(std::string_view name);

// The screens around the hubs and the board: the title, the story, the tutorial, victory, the
// quit question, pause, settings, the dialog and the busy spinner, built under the screens' root before the
// screen manager starts there (it registers what it finds and opens on the title).
class FrontScreens {
public:
    // cameraHolder is what the tutorial raises and the victory popup circles, with the canvas fit
    // off meanwhile; tuko and ruvo stand beside the tutorial board.
    FrontScreens(engine::Scene& scene, engine::Node& screensRoot, engine::IPlatform& platform, engine::Node* cameraHolder,
                 FitCanvasToCamera* fitToCamera, Character* tuko, Character* ruvo);
    FrontScreens(const FrontScreens&) = delete;
    FrontScreens& operator=(const FrontScreens&) = delete;
    ~FrontScreens();

    // A hub's collected item tells its world's story ("EndOfWorld1" ...), then world selection
    // follows; a name the story does not know goes straight to world selection.
    void TellStory(UIScreenManager& manager, const std::string& group);
    // Chooses what the story screen tells when it next shows.
    void ChooseStory(StorySlideGroup group);
    ScreenKit& Kit() const { return *_kit; }
    ControlsScreen& Controls() const { return *_controls; }

private:
    // The screens keep pointers into the kit's style: it lives as long as they do.
    std::unique_ptr<ScreenKit> _kit;
    StoryScreen* _story = nullptr;
    ControlsScreen* _controls = nullptr;
};

}  // namespace tuko
