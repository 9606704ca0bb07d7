// The game's screens on their own, over the demo island: tuko-sandbox screens-pause and friends
// open one screen as a player would find it, for trying layouts and taking screenshots.
#include "content/sounds/SynthesizedAudio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sandbox/DemoScene.h"
#include "sandbox/Sandbox.h"
#include "screens/BusyScreen.h"
#include "screens/DialogScreen.h"
#include "screens/PauseScreen.h"
#include "screens/QuitScreen.h"
#include "screens/ScreenKit.h"
#include "screens/SettingsScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "screens/VictoryScreen.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameLoop.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "services/LanguageManager.h"
#include "ui/UIScreenManager.h"

using namespace tuko;

namespace {

// Stands in for the screens the sandbox does not build.
class BackdropScreen : public UIScreen {
public:
    // The id comes from outside, so this one class can fill in for several screens.
    explicit BackdropScreen(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// Kept as a scene service because the audio player is given the address of `sounds` and the
// screens are built from `kit`; both are needed long after OpenScreen has returned.
struct ScreensAssets {
    AudioEventPlayerSettings sounds;
    std::unique_ptr<ScreenKit> kit;
};

// Builds the island, the services and the screens, then schedules the step that brings up `open`.
// `group` picks the story's slides and matters only when the story is opened.
void OpenScreen(sandbox::SandboxContext& ctx, UIScreenId open, StorySlideGroup group = StorySlideGroup::Intro)
{
    engine::Scene& scene = ctx.scene;
    const sandbox::DemoWorld world = sandbox::BuildDemoWorld(scene, {0.0f, 0.0f, 0.0f}, 17.0f, 55.0f, 0.0f);
    sandbox::BuildDemoIsland(scene, 2);
    scene.CreateNode("GameLoop").Add<GameLoop>();

    auto& assets = scene.Service<ScreensAssets>();
    assets.sounds = content::SynthesizedAudioSettings();
    assets.kit = std::make_unique<ScreenKit>(scene, &ctx.platform);
    engine::Node& services = scene.CreateNode("Services");
    services.Add<LanguageManager>();
    auto& audio = services.Add<AudioEventPlayer>();
    audio.UseChannels(scene.Service<engine::AudioSystem>());
    // Points into the service's copy, which was filled above; a local settings object would be
    // gone by the time a sound plays.
    audio.settings = &assets.sounds;

    engine::Node& root = scene.CreateNode("Screens");
    TitleScreen::Create(*assets.kit, root);
    // Game has to be among these, because the popups below are shown after a transition to it.
    for (UIScreenId id : {UIScreenId::Controls, UIScreenId::WorldSelect, UIScreenId::Game, UIScreenId::LevelSelect, UIScreenId::Tutorial}) {
        scene.CreateNode(ToString(id), &root).Add<BackdropScreen>(id);
    }
    PauseScreen::Create(*assets.kit, root);
    SettingsScreen::Create(*assets.kit, root);
    QuitScreen::Create(*assets.kit, root);
    DialogScreen::Create(*assets.kit, root);
    BusyScreen::Create(*assets.kit, root);
    // Hands over the rig that carries the world camera, which the victory screen needs for its
    // circling view.
    VictoryScreen::Create(*assets.kit, root)._cameraHolder = world.cameraRig;
    StoryScreen::Create(*assets.kit, root).SetActiveSlides(group);
    // Added once all the screens hang under the same root, so they exist before the manager
    // starts.
    auto& manager = root.Add<UIScreenManager>();
    manager.platform = &ctx.platform;
    // The manager shows the title at its start; from there go where asked, as a player would.
    UIScreenManager* m = &manager;
    // The short delay lets the manager start and show the title first, since both transitions
    // below leave from it. The callback runs after this function has returned, so it copies the
    // pointer and the id.
    EventScheduler::Schedule(0.1f, [m, open] {
        // Three ways to go: settings and story take the title's place, the title itself needs
        // nothing more, and any other id is treated as a popup. A new full screen therefore has to
        // be added to this condition, or it would open on top of the game.
        if (open == UIScreenId::Settings || open == UIScreenId::Story) {
            m->Transition(UIScreenId::Title, open);  // replaces the title
        } else if (open != UIScreenId::Title) {
            // Comes before Show, so that the popup lies over the game's backdrop and not over the
            // title.
            m->Transition(UIScreenId::Title, UIScreenId::Game);
            m->Show(open);  // a popup over the game
        }
    });
}

}  // namespace

TUKO_SANDBOX(screens_title, "the title: tap to play, back asks to quit") { OpenScreen(ctx, UIScreenId::Title); }
// Pause goes from the title to the empty game backdrop and then opens on top; victory, quit and
// busy take the same way.
TUKO_SANDBOX(screens_pause, "the pause popup over a level") { OpenScreen(ctx, UIScreenId::Pause); }
TUKO_SANDBOX(screens_settings, "the settings screen") { OpenScreen(ctx, UIScreenId::Settings); }
TUKO_SANDBOX(screens_victory, "the victory popup with its circling camera") { OpenScreen(ctx, UIScreenId::Victory); }
TUKO_SANDBOX(screens_quit, "the quit question") { OpenScreen(ctx, UIScreenId::Quit); }
TUKO_SANDBOX(screens_busy, "the busy spinner") { OpenScreen(ctx, UIScreenId::Busy); }
// Passes no group and so gets the default, the intro slides; the two entries below name theirs.
TUKO_SANDBOX(screens_story, "the intro story (tap for the next slide)") { OpenScreen(ctx, UIScreenId::Story); }
TUKO_SANDBOX(screens_story_world, "the story after the third world") { OpenScreen(ctx, UIScreenId::Story, StorySlideGroup::EndOfWorld3); }
TUKO_SANDBOX(screens_story_outro, "the story's ending") { OpenScreen(ctx, UIScreenId::Story, StorySlideGroup::Outro); }
