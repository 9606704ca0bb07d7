// tuko: the game. Options are listed by --help.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/PlayOptions.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/campaign/CampaignRun.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueData.h"
#include "content/data/CatalogueLoader.h"
#include "content/data/LevelRouteCheck.h"
#include "content/sounds/SynthesizedAudio.h"
#include "engine/core/FreeMemory.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/runtime/WindowMemory.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "engine/version/BuildInfo.h"
#include "screens/FrontScreens.h"
#include "screens/GameScreen.h"
#include "screens/ScreenSet.h"
#include "screens/VictoryScreen.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIScreenManager.h"

namespace tuko::app {
namespace {

using namespace tuko::engine;
using Clock = std::chrono::steady_clock;

// The levels a run plays on the game screen: the one asked for (or where the player left off),
// and for --all or a plain --autoplay every catalogue level after it in play order.
bool CollectLevels(const PlayOptions& o, const GameCatalogue& catalogue, const GameScene& game, std::vector<LevelToPlay>& out,
                   std::string& error)
{
    // A level made from the flags is the whole run. The catalogue only lends its default theme
    // when none was named, and the id is set to 0 whatever the flags held.
    if (o.generated) {
        LevelToPlay level{*o.generated, o.theme.empty() ? catalogue.defaultTheme : o.theme, 0};
        level.parameters.LevelId = 0;
        out.push_back(level);
        return true;
    }
    std::vector<const LevelData*> order;
    if (catalogue.tutorialLevel) {
        order.push_back(catalogue.tutorialLevel.get());
    }
    for (const WorldData& world : catalogue.worlds) {
        for (const auto& level : world.levels) {
            order.push_back(level.get());
        }
    }
    // Three starting points, in order of precedence: with --all the front of the play order, even
    // if a level id was given too; then the id asked for; then where the player left off. Null
    // means the id is unknown or there is nothing to play.
    const LevelData* from = o.all ? (order.empty() ? nullptr : order.front()) : o.levelId ? catalogue.FindLevel(*o.levelId) : game.ContinueLevel();
    if (!from) {
        error = o.levelId ? "no level " + std::to_string(*o.levelId) + " in the catalogue (tuko-cli levels lists them)" : "the catalogue has no levels";
        return false;
    }
    // For an order A, B, C, D with the player at C, a plain --autoplay collects C and D,
    // --autoplay with --all collects all four, and naming C collects C alone. Without --autoplay
    // it is one level, even with --all.
    const bool playOn = o.autoplay && (o.all || !o.levelId) && o.open == "game";
    bool found = false;
    for (const LevelData* level : order) {
        // Levels are matched by address, so the start has to be the catalogue's own object and not
        // a copy. Levels before it are skipped because found is still false.
        if (level == from || (found && playOn)) {
            out.push_back(game.CatalogueLevel(*level));
            found = true;
        }
    }
    return true;
}

// Whether the screen the run opened on has arrived and stands still: a screenshot waits for it.
bool Settled(const PlayOptions& o, const GameScene& game)
{
    const UIScreenManager& manager = game.ScreenManager();
    // Title stands for a plain start and for any name the chain below does not match.
    UIScreenId id = UIScreenId::Title;
    if (o.open == "world-select") {
        id = UIScreenId::WorldSelect;
    } else if (o.open == "level-select") {
        id = UIScreenId::LevelSelect;
    } else if (o.open == "settings") {
        id = UIScreenId::Settings;
    } else if (o.open.starts_with("story:")) {
        id = UIScreenId::Story;
    } else if (o.open == "game") {
        id = UIScreenId::Game;
    } else if (o.open == "pause") {
        id = UIScreenId::Pause;
    } else if (o.open == "victory") {
        id = UIScreenId::Victory;
    }
    const UIScreen* screen = manager.GetScreen(id);
    // The two counts cover the whole manager, so a transition running or queued for another screen
    // also keeps the picture waiting.
    if (!screen || screen->State() != TransitionState::ShowFinish || manager.ActiveTransitionCount() != 0 || manager.PendingRequestCount() != 0) {
        return false;
    }
    const GameScreen& play = game.Screens().Game();
    // The game screen can finish its own transition while tiles are still arriving or the intro
    // plays. Only the game screen waits for this; a pause over a level does not.
    if (id == UIScreenId::Game && (!game.Stage().Board().FullyShown() || play.IsPlayingIntroSequence())) {
        return false;
    }
    // The tap label has a transition of its own, so the screen's state alone is not enough. While
    // the label is missing, the screen counts as not settled.
    if (id == UIScreenId::Victory) {
        const auto* victory = static_cast<const VictoryScreen*>(screen);
        return victory->_tapToContinueLabel && victory->_tapToContinueLabel->State() == TransitionState::ShowFinish;
    }
    return true;
}

// Checks the request against the catalogue, opens the display, builds the game, starts what the
// options ask for and then runs frames. Returns 2 for a request that cannot be met and 1 for a
// failure on the way; autoplay can also return its own codes, such as 3 for a level not solved in
// time.
int Run(const PlayOptions& options, Clock::time_point started)
{
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the level catalogue has mistakes:\n%s\n", loaded.Report().c_str());
        return 1;
    }
    // A reference into the load result, which therefore has to stay alive as long as the library
    // and the game that use it.
    const GameCatalogue& catalogue = *loaded.catalogue;
    if (options.levelId && !catalogue.FindLevel(*options.levelId)) {
        std::fprintf(stderr, "tuko: no level %d in the catalogue (tuko-cli levels lists them)\n", *options.levelId);
        return 2;
    }
    // Checked before anything opens, because a campaign told to stop at a level that does not
    // exist would never reach its stopping point.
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
    // Saves are written off the main thread: a sync can take longer than many frames.
    PreferenceStore store(dataFolder / "prefs", SaveFileSystem::Posix(), PreferenceStore::Writing::Background);

    // Nothing in the sounds needs the window: they are made while it opens.
    std::future<AudioEventPlayerSettings> sounds = content::StartSynthesizingAudio();
    // Declaration order matters from here on: locals are destroyed in reverse, so the game and the
    // library go before the display, the scene, the loop and the store they were built on.
    FrameLoop loop;
    Scene scene(loop);
    scene.Service<AudioSettings>().silent = options.headless;
    if (!options.fontFile.empty()) {
        scene.Service<TextEngine>().SetFontFile(options.fontFile);
    }
    // A window opened by hand comes back as the player left it; one sized on the command line
    // or made for a screenshot is neither restored nor remembered.
    const bool remembersWindow = !options.headless && !options.windowSize && options.screenshot.empty();
    WindowOptions windowOptions;
    windowOptions.size = options.windowSize.value_or(glm::ivec2(540, 960));
    if (remembersWindow) {
        // The size is the one from the command line, else the remembered one, else 540 by 960. The
        // stored size cannot override an explicit one, since remembersWindow is false when a size
        // was given.
        windowOptions.size = WindowMemory::StoredSize(store).value_or(windowOptions.size);
    }
    windowOptions.fitToDesktop = !options.windowSize && options.screenshot.empty();
    windowOptions.vsync = options.screenshot.empty();
    std::string error;
    std::optional<Display> display = OpenDisplay(options.headless, windowOptions.size, windowOptions, options.safeArea, loop, scene, error);
    if (!display) {
        std::fprintf(stderr, "tuko: %s\n", error.c_str());
        return 1;
    }
    std::optional<WindowMemory> windowMemory;
    if (remembersWindow) {
        if (WindowMemory::StoredFullscreen(store)) {
            display->platform->SetFullscreen(true);
        }
        windowMemory.emplace(*display->platform, store);
    }

    ThemeLibrary library(scene, catalogue);
    GameScene game(scene, loop, *display->platform, store, catalogue, library, std::move(sounds));
    // Declared after the game so that it is destroyed first: its destructor stops the road while
    // the game and the loop still exist.
    AutoPlayer autoplay(game);
    const std::string& open = options.open;
    if (open == "world-select") {
        game.OpenScreen(UIScreenId::WorldSelect);
    } else if (open == "settings") {
        game.OpenScreen(UIScreenId::Settings);
    } else if (open.starts_with("story:")) {
        // Six is the length of "story:", which leaves just the group's name.
        game.OpenStory(*StoryGroupNamed(std::string_view(open).substr(6)));
    } else if (open == "level-select") {
        if (!game.OpenLevelSelect(*options.worldId)) {
            std::fprintf(stderr, "tuko: no world %d in the catalogue (tuko-cli levels lists them)\n", *options.worldId);
            return 2;
        }
    } else if (open != "title") {
        std::vector<LevelToPlay> levels;
        if (!CollectLevels(options, catalogue, game, levels, error)) {
            std::fprintf(stderr, "tuko: %s\n", error.c_str());
            return 2;
        }
        // Reached for "game", "pause" and "victory". Autoplay takes precedence over the last two,
        // and a plain victory is earned by solving the first level with hints.
        if (options.autoplay) {
            autoplay.PlayLevels(std::move(levels));
        } else if (open == "victory") {
            autoplay.PlayToVictory(levels.front());
        } else {
            game.PlayLevel(levels.front(), open == "pause" ? UIScreenId::Pause : UIScreenId::None);
        }
    }
    // The campaign runs its own frame loop and gives the exit status, so the frame limit,
    // screenshot and first frame timing below do not apply to it.
    if (options.campaign) {
        CampaignOptions campaign;
        campaign.untilLevel = options.untilLevel;
        campaign.fixedStep = options.headless;
        campaign.slowFramesShown = options.slowFrames;
        return RunCampaign(campaign, game, game.Screens(), *display, loop);
    }
    if (options.autoplay && open == "title") {
        autoplay.PlayTitle();
    } else if (options.autoplay && open == "level-select") {
        autoplay.PlayHub();
    }

    int exitCode = 0;
    FrameRun run;
    // With a fixed step, game time depends on the number of frames and not on the machine's speed,
    // so a given frame shows the same moment on each run.
    run.fixedStep = options.headless || !options.screenshot.empty();
    if (options.screenshot.empty()) {
        run.frames = options.frames;
    } else {
        // After the frames asked for, or a second after the screen opened has settled. Only the
        // last few frames before the picture are drawn: game time runs the same either way.
        constexpr int kSettleFrames = 60;
        constexpr int kDrawnFrames = 10;
        // The callback below first runs when a frame is already under way, so a run of 10 frames
        // or fewer has to start with drawing on.
        display->SetDrawing(options.frames > 0 && options.frames <= kDrawnFrames);
        run.beforePresent = [&, settledFrames = 0](int frame) mutable {
            // The settled frames must be consecutive: one unsettled frame at 55 puts the count
            // back to 0 and turns drawing off again.
            settledFrames = Settled(options, game) ? settledFrames + 1 : 0;
            // With --frames 100, drawing comes on when frame is 90 and the picture is taken at
            // 100. Without a count, drawing comes on after 50 settled frames and the picture
            // follows at 60.
            const int framesLeft = options.frames > 0 ? options.frames - frame : kSettleFrames - settledFrames;
            display->SetDrawing(framesLeft <= kDrawnFrames);
            if (framesLeft > 0) {
                return true;
            }
            // Returning false ends the run whether or not the save worked; a failure shows only in
            // the exit status.
            if (!display->SaveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "tuko: could not save the screenshot to %s\n", options.screenshot.c_str());
                exitCode = 1;
            }
            return false;
        };
    }
    if (options.timeFirstFrame) {
        run.afterPresent = [started](int frame) {
            if (frame == 1) {
                const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                std::printf("first frame %.1f ms\n", ms);
                std::fflush(stdout);
            }
        };
    }
    RunFrames(loop, *display, run);
    // A screenshot usually cuts autoplay's road short, which would read as unfinished, so the
    // status then tells only whether the picture was saved.
    return options.autoplay && options.screenshot.empty() ? autoplay.ExitCode() : exitCode;
}

}  // namespace
}  // namespace tuko::app

int main(int argc, char** argv)
{
    using namespace tuko::app;
    // Taken before anything else, so the first frame's time includes parsing, loading the
    // catalogue and opening the window.
    const auto started = std::chrono::steady_clock::now();
    // Comes before Run, which starts the sound synthesis and the background writing of saves.
    tuko::engine::ShareHeapsAmongThreads();
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuko: %s (see tuko --help)\n", error.c_str());
        return 2;
    }
    // Help and version are answered before the catalogue or a window is touched, but only once the
    // whole command line has parsed. Help wins when both are given.
    if (options.help) {
        std::fputs(PlayUsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", tuko::engine::VersionLine("tuko").c_str());
        return 0;
    }
    return Run(options, started);
}
