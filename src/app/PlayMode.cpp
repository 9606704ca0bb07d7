/*
 * Runs the game from parsed options to an exit status. RunPlay loads the catalogue, refuses
 * requests it cannot meet before a window opens, then builds the scene, the display and the game
 * scene in that order. With a screen to open, control passes to RunHubs, which wires input to the
 * screens; otherwise CollectLevels makes a list that a PlaySession plays. Both ways end in
 * RunFrames, with the same rules for fixed steps, frame limits and screenshots. Status 2 means the
 * request could not be met, and 1 means a failure while loading, opening the display, saving a
 * picture or playing by itself.
 */
#include "app/PlayMode.h"

#include <cstdio>
#include <memory>

#include "app/FrontScreens.h"
#include "app/GameScene.h"
#include "app/HubScreens.h"
#include "screens/GameScreen.h"
#include "screens/TutorialScreen.h"
#include "app/PlayControls.h"
#include "app/PlayOptions.h"
#include "app/PlaySession.h"
#include "app/campaign/CampaignRun.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "content/data/LevelRouteCheck.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "foundation/EventScheduler.h"
#include "progression/LevelManager.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko::app {
namespace {

using namespace tuko::engine;

// Every catalogue level in play order: the tutorial, then each world's levels.
struct CatalogueEntry {
    // Points into the catalogue and owns nothing, so the catalogue must outlive the entry.
    const LevelData* level;
    int worldIndex;  // -1: the tutorial
};

// The order here decides what is played after what: the levels run on from one world into the
// next, and a catalogue without a tutorial simply starts with the first world.
std::vector<CatalogueEntry> PlayOrder(const GameCatalogue& catalogue)
{
    std::vector<CatalogueEntry> order;
    if (catalogue.tutorialLevel) {
        order.push_back({catalogue.tutorialLevel.get(), -1});
    }
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        for (const auto& level : catalogue.worlds[w].levels) {
            order.push_back({level.get(), static_cast<int>(w)});
        }
    }
    return order;
}

// Fills out with the levels to play, by one of three routes: the whole catalogue, a run from one
// catalogue level, or a single generated level. On false, error holds the message for the player.
bool CollectLevels(const PlayOptions& o, const GameCatalogue& catalogue, const GameScene& game, std::vector<PlayLevel>& out,
                   std::string& error)
{
    auto add = [&out, &catalogue](const CatalogueEntry& entry) {
        // The tutorial belongs to no world, so it takes the default theme and world id 0.
        const WorldData* world = entry.worldIndex >= 0 ? &catalogue.worlds[static_cast<std::size_t>(entry.worldIndex)] : nullptr;
        out.push_back({entry.level->GetParameters(), world ? world->theme : catalogue.defaultTheme, world ? world->id : 0});
    };
    const std::vector<CatalogueEntry> order = PlayOrder(catalogue);
    if (o.all) {
        for (const CatalogueEntry& entry : order) {
            add(entry);
        }
        return true;
    }
    if (!o.generated) {
        // A chosen level, or where the player left off; by hand (and when continuing) play goes
        // on through the rest of the catalogue.
        const LevelData* from = o.levelId ? catalogue.FindLevel(*o.levelId) : game.ContinueLevel();
        if (!from) {
            error = o.levelId ? "no level " + std::to_string(*o.levelId) + " in the catalogue (tuko-cli levels lists them)"
                              : "the catalogue has no levels";
            return false;
        }
        // Only autoplay with a chosen level stops after that one level. With levels 5, 7 and 9 in
        // order, choosing 7 by hand plays 7 and 9, while adding autoplay plays 7 alone. Autoplay
        // without a chosen level also goes on to the end.
        const bool playOn = !o.autoplay || !o.levelId;
        bool found = false;
        for (const CatalogueEntry& entry : order) {
            // The start is matched by address, not by id, so the lookups above must give pointers
            // into this same catalogue. Once found is set, the rest follow only if playOn allows
            // it.
            if (entry.level == from || (found && playOn)) {
                add(entry);
                found = true;
            }
        }
        return true;
    }
    PlayLevel level;
    level.parameters = *o.generated;
    level.parameters.LevelId = 0;
    level.themeId = o.theme.empty() ? catalogue.defaultTheme : o.theme;
    // RunPlay has already checked a theme named by the player; this also catches a default theme
    // the catalogue does not have.
    if (!catalogue.FindTheme(level.themeId)) {
        error = "no theme \"" + level.themeId + "\" in the catalogue";
        return false;
    }
    out.push_back(level);
    return true;
}

// Starts on a screen (the title, or a select screen reached through it): the hubs take taps through the world camera, a level started there
// is played on the board, and the level select screen returns once it is solved.
int RunHubs(const PlayOptions& options, GameScene& game, HubScreens& hubs, Display& display, FrameLoop& loop, IPlatform& platform)
{
    hubs.Build(game, platform);
    game.Stage().Fit().platform = &platform;
    // Kept for the whole function: the screenshot waits for this screen, and the title gets an
    // autoplay of its own.
    UIScreenId first = options.open == "title" ? UIScreenId::Title : UIScreenId::WorldSelect;
    // The prefix is six characters long, so "story:Intro" looks up "Intro". A name that matches no
    // group leaves story empty.
    const std::optional<StorySlideGroup> story =
        options.open.starts_with("story:") ? StoryGroupNamed(std::string_view(options.open).substr(6)) : std::nullopt;
    if (story) {
        first = UIScreenId::Story;
    }
    if (options.open == "level-select") {
        const WorldRecord* world = nullptr;
        // The option parser lets level-select through only with a world id, so reading worldId
        // here has a value. If no record matches, world stays null and the run ends with status 2
        // before any screen opens.
        for (const WorldRecord* record : game.Levels().settings.Worlds()) {
            world = record->Id == *options.worldId ? record : world;
        }
        if (!world) {
            std::fprintf(stderr, "tuko: no world %d in the catalogue (tuko-cli levels lists them)\n", *options.worldId);
            return 2;
        }
        // The world has to be spawned before the level select screen is opened below, since that
        // screen shows its hub.
        game.Levels().SpawnWorld(*world);
        first = UIScreenId::LevelSelect;
    }
    if (story) {
        hubs.OpenStory(*story);
    } else {
        hubs.Open(first);
    }

    PointerDispatcher& dispatcher = game.Stage().Camera().GetScene().Service<PointerDispatcher>();
    // The game screen takes the board's presses and drags like any screen takes its own.
    platform.Pointer.SubscribeUnscoped([&](const PointerEvent& e) { dispatcher.Process(e); });
    platform.KeyDown.SubscribeUnscoped([&](Key key) {
        // The three keys share one meaning. A board in play takes them first; otherwise they count
        // only for a lesson that has fully arrived and is not blocked. The cast gives null when
        // the tutorial screen is not there, so the keys then do nothing.
        if (key != Key::H && key != Key::Space && key != Key::Enter) {
            return;
        }
        if (hubs.Playing()) {
            hubs.Game().OnHintButtonPressed();
        } else if (auto* tutorial = dynamic_cast<TutorialScreen*>(hubs.Screens().GetScreen(UIScreenId::Tutorial));
                   tutorial && tutorial->State() == TransitionState::ShowFinish && !hubs.Screens().IsInteractionBlocked()) {
            // The lesson's hint button answers the same keys, once the lesson asks for it.
            tutorial->OnHintButtonPressed();
        }
    });
    // The screen manager answers back on the screens; a board has no way back yet but leaving.
    platform.Back.SubscribeUnscoped([&] {
        if (hubs.Playing()) {
            loop.Quit();
        }
    });

    // A campaign takes over here and its result is the exit status; nothing below is run for it.
    if (options.campaign) {
        return RunCampaign({options.untilLevel, options.headless}, game, hubs, display, loop);
    }

    int exitCode = 0;
    FrameRun run;
    // Runs without a window and runs for a picture advance by a fixed step, so they do not depend
    // on how fast the machine draws.
    run.fixedStep = options.headless || !options.screenshot.empty();
    if (options.screenshot.empty()) {
        run.frames = options.frames;
    } else {
        // After the frames asked for, or a second after the screen has fully arrived.
        run.beforePresent = [&, shownFrames = 0](int frame) mutable {
            const UIScreen* screen = hubs.Screens().GetScreen(first);
            // The count starts again whenever the screen is missing or not fully shown, so it
            // takes 60 such frames in a row. A frame count given by the player replaces this wait:
            // with 30, frame 29 goes on and frame 30 is saved.
            shownFrames = screen && screen->State() == TransitionState::ShowFinish ? shownFrames + 1 : 0;
            if (options.frames > 0 ? frame < options.frames : shownFrames < 60) {
                return true;
            }
            if (!display.SaveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "tuko: could not save the screenshot to %s\n", options.screenshot.c_str());
                exitCode = 1;
            }
            return false;
        };
    }
    // Autoplay has to be started before RunFrames, which returns only when the run is over.
    if (options.autoplay) {
        if (first == UIScreenId::Title) {
            hubs.StartTitleAutoplay();
        } else {
            hubs.StartAutoplay();
        }
    }
    RunFrames(loop, display, run);
    // A run for a picture reports whether the picture was saved, even with autoplay on; only
    // autoplay without one reports how the playing went.
    return options.autoplay && options.screenshot.empty() ? hubs.AutoplayExitCode() : exitCode;
}

}  // namespace

int RunPlay(const PlayOptions& options)
{
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the level catalogue has mistakes:\n%s\n", loaded.Report().c_str());
        return 1;
    }
    // A reference into loaded, which therefore has to stay alive until the function returns.
    const GameCatalogue& catalogue = *loaded.catalogue;
    if (options.levelId && !catalogue.FindLevel(*options.levelId)) {
        std::fprintf(stderr, "tuko: no level %d in the catalogue (tuko-cli levels lists them)\n", *options.levelId);
        return 2;
    }
    if (options.untilLevel && !catalogue.FindLevel(*options.untilLevel)) {
        std::fprintf(stderr, "tuko: no level %d in the catalogue to stop at (tuko-cli levels lists them)\n", *options.untilLevel);
        return 2;
    }
    if (options.generated && !options.theme.empty() && !catalogue.FindTheme(options.theme)) {
        std::fprintf(stderr, "tuko: no theme \"%s\" in the catalogue\n", options.theme.c_str());
        return 2;
    }
    // The loader has routed every catalogue level; a level made on the command line is routed
    // here, on this thread, because in play every failed attempt waits for a frame and a
    // hopeless level would take minutes to reach the bound.
    if (options.generated) {
        LevelRouteCheck check;
        if (!check.Routes(*options.generated)) {
            std::fprintf(stderr, "tuko: %s\n", check.Failure(*options.generated).c_str());
            return 2;
        }
    }
    // The player's own progress and settings, whichever way the game was started.
    const std::filesystem::path dataFolder = options.dataDir.empty() ? PreferenceStore::DefaultFolder() : std::filesystem::path(options.dataDir);
    PreferenceStore store(dataFolder / "prefs");

    FrameLoop loop;
    Scene scene(loop);
    // Sound and font are settled on the scene before the display and the game scene are made, so
    // nothing is built with the other settings.
    scene.Service<AudioSettings>().silent = options.headless;
    if (!options.fontFile.empty()) {
        scene.Service<TextEngine>().SetFontFile(options.fontFile);
    }

    WindowOptions windowOptions;
    windowOptions.size = options.windowSize.value_or(glm::ivec2(540, 960));
    // The window is fitted to the desktop only when the player gave no size and wants no picture;
    // a screenshot keeps the exact size, 540 by 960 unless told otherwise.
    windowOptions.fitToDesktop = !options.windowSize && options.screenshot.empty();
    windowOptions.vsync = options.screenshot.empty();
    std::string error;
    std::optional<Display> display = OpenDisplay(options.headless, windowOptions.size, windowOptions, options.safeArea, loop, scene, error);
    if (!display) {
        std::fprintf(stderr, "tuko: %s\n", error.c_str());
        return 1;
    }
    IPlatform* platform = display->platform.get();

    int exitCode = 0;
    {
        ThemeLibrary library(scene, catalogue);
        std::unique_ptr<HubScreens> hubs;
        std::function<void(LevelManager&)> configureProgress;
        if (!options.open.empty()) {
            // The hubs must exist before the game scene, because the callback that reaches them is
            // handed to its constructor. The callback holds a reference to the pointer itself, not
            // to a copy.
            hubs = std::make_unique<HubScreens>(scene, catalogue, library);
            configureProgress = [&hubs](LevelManager& levels) { hubs->ConfigureProgress(levels); };
        }
        GameScene game(scene, loop, *platform, store, catalogue, library, configureProgress);
        if (hubs) {
            exitCode = RunHubs(options, game, *hubs, *display, loop, *platform);
            // Released by hand while the game scene still stands. Left to the end of the block,
            // the hubs would go after it, as they were declared first.
            hubs.reset();
            EventScheduler::Clear();
            return exitCode;
        }
        std::vector<PlayLevel> levels;
        // An empty list without an error is refused too, so the session gets at least one level.
        if (!CollectLevels(options, catalogue, game, levels, error) || levels.empty()) {
            std::fprintf(stderr, "tuko: %s\n", error.empty() ? "no levels to play" : error.c_str());
            return 2;
        }
        PlaySession session(options, std::move(levels), loop, game);
        session.Stage().Fit().platform = platform;
        PointerRouter router;
        std::unique_ptr<HintButton> hintButton;
        // Under autoplay neither the button nor pointer and key input is connected, so nothing but
        // the way back can interfere. The board is asked of the session at each event rather than
        // held.
        if (!options.autoplay) {
            hintButton = std::make_unique<HintButton>(scene);
            platform->Pointer.SubscribeUnscoped([&](const PointerEvent& e) { router.Process(e, session.Board(), game.Characters(), platform->ScreenSize()); });
            platform->KeyDown.SubscribeUnscoped([&](Key key) {
                if (key == Key::H || key == Key::Space || key == Key::Enter) {
                    session.Board().ShowHint();
                }
            });
        }
        platform->Back.SubscribeUnscoped([&loop] { loop.Quit(); });
        session.Start();

        FrameRun run;
        run.fixedStep = options.headless || !options.screenshot.empty();
        if (options.screenshot.empty()) {
            run.frames = options.frames;
        } else {
            // After the frames asked for, or once the island has stood still for a second.
            run.beforePresent = [&, standingFrames = 0](int frame) mutable {
                // Any frame in which the board does not stand sets the count back to zero, so the
                // picture waits for 60 still frames in a row.
                standingFrames = session.BoardStands() ? standingFrames + 1 : 0;
                if (options.frames > 0 ? frame < options.frames : standingFrames < 60) {
                    return true;
                }
                exitCode = 0;
                if (!display->SaveScreenshot(options.screenshot)) {
                    std::fprintf(stderr, "tuko: could not save the screenshot to %s\n", options.screenshot.c_str());
                    exitCode = 1;
                }
                return false;
            };
        }
        RunFrames(loop, *display, run);
        // Play by hand keeps status 0 even when the player leaves early; only autoplay without a
        // picture is judged by the session. The code is read before the session is stopped.
        if (options.autoplay && options.screenshot.empty()) {
            exitCode = session.ExitCode();
            if (exitCode == 1) {
                std::fprintf(stderr, "tuko: stopped before every level was solved\n");
            }
        }
        session.Stop();
    }
    return exitCode;
}

}  // namespace tuko::app
