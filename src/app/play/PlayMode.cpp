/*
 * Reads the options of a play run and carries it out: it picks the levels, opens a window or
 * headless display, and plays the levels one after another. ParsePlayOptions fills the options;
 * RunPlay loads the catalogue, has CollectLevels choose, and hands the list to a PlaySession. The
 * session is a coroutine that moves on while RunFrames turns the loop, and it ends the run by
 * quitting that loop. By hand, pointer and keys act on the board; under autoplay AutoSolve presses
 * the hinted tiles through the same ProcessPress.
 */
#include "app/play/PlayMode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "app/GameScene.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "content/data/LevelOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "puzzle/GameController.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko::app::play {
namespace {

using namespace tuko::engine;

// The whole text has to be a number: from_chars stops at the first foreign character, so "12x" is
// caught by comparing `end`, and "", " 5" and "+5" fail outright. A number too large for int fails
// as well. After a failure `out` may still have changed: "12x" leaves 12 in it.
bool ParseInt(const std::string& text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One level to play: its generation inputs and where its look comes from.
struct PlayLevel {
    LevelParameters parameters;
    std::string themeId;
    // 0 for the tutorial and for a generated level, which belong to no world.
    std::int32_t worldId = 0;
};

// A plain "Hint" button in the bottom-right corner of the screen.
class HintButton {
public:
    // Size and Margin serve both the drawn panel and the hit test in Contains, so changing them
    // here keeps the two in step.
    static constexpr glm::vec2 Size{150.0f, 56.0f};
    static constexpr float Margin = 20.0f;

    // Builds only the picture. The nodes are created in the scene and no handle to them is kept;
    // presses are recognised by Contains, not by anything on the panel.
    explicit HintButton(Scene& scene)
    {
        Node& canvasNode = scene.CreateNode("Play Controls");
        canvasNode.Add<Canvas>();
        Node& panel = scene.CreateNode("Hint Button", &canvasNode);
        auto& rect = panel.Add<RectTransform>();
        // Anchors and pivot all sit at the bottom-right corner, so the position is the gap between
        // that corner and the screen's: 20 to the left and 20 up.
        rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 0.0f};
        rect.sizeDelta = Size;
        rect.SetAnchoredPosition({-Margin, Margin});
        auto& image = panel.Add<Image>();
        image.type = ImageType::Rounded;
        image.color = {0.12f, 0.2f, 0.32f, 0.85f};
        Node& text = scene.CreateNode("Label", &panel);
        text.Add<RectTransform>().Stretch({10, 10, 6, 6});
        auto& label = text.Add<Label>();
        label.fontSize = 30.0f;
        label.align = TextAlign::Center;
        label.verticalAlign = VerticalAlign::Middle;
        label.SetText("<b>Hint</b>");
    }

    // Rebuilds the panel's rectangle in screen coordinates, with y counted up from the bottom. On
    // a 540x960 screen it spans x from 370 to 520 and y from 20 to 76, edges included.
    static bool Contains(glm::vec2 point, glm::ivec2 screen)
    {
        const glm::vec2 max(static_cast<float>(screen.x) - Margin, Margin + Size.y);
        const glm::vec2 min(max.x - Size.x, Margin);
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// Turns pointer samples into taps and drags: a tap is a press and release that stayed within a
// few pixels; anything further is a drag that turns the view.
class PointerRouter {
public:
    static constexpr float DragThreshold = 10.0f;

    // Expects the samples of one finger in order. A press is only remembered; whether it was a tap
    // or a drag is decided by the moves and the release that follow.
    void Process(const PointerEvent& e, GameInterface& board, glm::ivec2 screen)
    {
        switch (e.action) {
        case PointerAction::Press:
            if (HintButton::Contains(e.position, screen)) {
                // The button acts on the press itself. Leaving _down false makes the moves and the
                // release of the same touch fall through, so asking for a hint never also picks a
                // tile or turns the view.
                _down = false;
                board.ShowHint();
                break;
            }
            _down = true;
            _dragging = false;
            _start = e.position;
            break;
        case PointerAction::Move:
            if (!_down) {
                break;
            }
            // Small moves are held back, not lost. From a press at (100, 100), a move to (104,
            // 100) does nothing; one to (112, 100) is 12 away, so the drag begins and the full
            // (12, 0) is applied at once.
            if (!_dragging && glm::distance(e.position, _start) > DragThreshold) {
                _dragging = true;
                board.ProcessDragBegin(e.position - _start);
                board.ProcessDrag(e.position - _start);
            } else if (_dragging) {
                // From the second drag sample on only the step since the last one is passed,
                // because the offset from the start was already applied when the drag began.
                board.ProcessDrag(e.delta);
            }
            break;
        case PointerAction::Release:
            // The last delta goes with the end of a drag. A tap is reported where the finger
            // lifted, which is at most about the threshold away from where it went down.
            if (_dragging) {
                board.ProcessDragEnd(e.delta);
            } else if (_down) {
                board.ProcessPress(e.position);
            }
            _down = false;
            _dragging = false;
            break;
        case PointerAction::Cancel:
            // A cancelled touch ends its drag with no movement and never counts as a tap.
            if (_dragging) {
                board.ProcessDragEnd({0.0f, 0.0f});
            }
            _down = false;
            _dragging = false;
            break;
        }
    }

private:
    // Where the current press began; the threshold is measured from here, not from the previous
    // sample.
    glm::vec2 _start{0.0f};
    // True between a press outside the hint button and its release or cancel. Moves without it are
    // ignored.
    bool _down = false;
    bool _dragging = false;
};

// Plays a list of levels on the game's stage as one coroutine and keeps the exit code of the run.
// It owns the level list and its sequence handle; the options, the loop and the game are held by
// reference and must outlive it.
class PlaySession {
public:
    PlaySession(const PlayOptions& options, std::vector<PlayLevel> levels, FrameLoop& loop, GameScene& game)
        : _options(options), _levels(std::move(levels)), _loop(loop), _game(game), _stage(&game.Stage())
    {
    }

    GameInterface& Board() const { return _stage->Board(); }
    BoardStage& Stage() const { return *_stage; }
    // 1 until the run has ended by itself, 0 once every level was solved, 3 when a level was given
    // up.
    int ExitCode() const { return _exitCode; }
    bool BoardStands() const { return _stage->Board().FullyShown(); }

    // Only starts the sequence; it advances as the loop runs its frames. Stop has to be called
    // before this object goes, because the coroutine works through `this`.
    void Start() { _run = _loop.GetSequencer().Start(Run()); }
    void Stop() { _run.Stop(); }

private:
    Sequence Run()
    {
        // Each round enters a level, waits until it is prepared and standing, waits for the
        // solution, then clears the board before the next one. The flags captured by reference
        // below live in the coroutine frame, so they stay valid across the waits.
        for (std::size_t index = 0; index < _levels.size(); ++index) {
            const PlayLevel& level = _levels[index];
            _game.EnterLevel(level.parameters.LevelId, level.themeId, level.worldId);
            bool ready = false;
            // The answer arrives through the callback, possibly some frames later, so StartBoard
            // has to wait for the flag.
            Controller().Prepare(level.parameters, [&ready] { ready = true; }, true);
            co_await Until([&ready] { return ready; });
            Board().StartBoard();
            if (_options.autoplay) {
                // Id 0 marks a generated level, which has no number worth printing, so its seed
                // names it instead.
                if (level.parameters.LevelId != 0) {
                    std::printf("tuko: playing level %d\n", level.parameters.LevelId);
                } else {
                    std::printf("tuko: playing the level of seed \"%s\"\n", level.parameters.Seed.c_str());
                }
                std::fflush(stdout);
            }
            co_await Until([this] { return Board().FullyShown(); });

            bool finished = false;
            // Subscribed before the solving starts, so that a Finished raised on the very frame of
            // the last swap is not missed.
            const auto token = Board().Finished.Subscribe([&finished] { finished = true; });
            // Fifteen minutes for each level by the loop's clock, not the wall clock. Only
            // autoplay is held to it; a person may take as long as they like.
            const double deadline = _loop.GetClock().Time() + 900.0;
            if (_options.autoplay) {
                co_await AutoSolve(deadline);
            } else {
                co_await Until([this] { return Controller().IsSolved(); });
            }
            // Reached only under autoplay, when the deadline has passed or no hint was offered;
            // the wait for a person ends with the level solved.
            if (!Controller().IsSolved()) {
                std::fprintf(stderr, "tuko: level %d was not solved within the time allowed\n", level.parameters.LevelId);
                // The callback refers to `finished` in this coroutine's frame, so it is removed
                // before the frame goes away.
                Board().Finished.Unsubscribe(token);
                _exitCode = 3;
                _loop.Quit();
                co_return;
            }
            // The controller being solved and the board raising Finished are two separate signals;
            // the celebration is timed from the second.
            co_await Until([&finished] { return finished; });
            Board().Finished.Unsubscribe(token);
            // Let the wave run to its end and the confetti fly before the island goes.
            co_await Seconds(_stage->boardSettings.SolvedAnimationDuration() * 0.5f + 1.2f);
            bool stopped = false;
            // The next EnterLevel must not begin while the old board is still leaving, hence the
            // wait for its callback.
            Board().Stop([&stopped] { stopped = true; }, true);
            co_await Until([&stopped] { return stopped; });
            co_await Seconds(0.3f);
        }
        // The one place that sets success. A run that quits earlier, by Escape or a frame limit,
        // keeps the initial 1.
        _exitCode = 0;
        _loop.Quit();
    }

    // Follows hints with unhurried, slightly uneven pauses, the way a person would.
    Sequence AutoSolve(double deadline)
    {
        // The deadline is looked at once per swap, so a swap already begun is finished. The three
        // pauses add up to between 1 and 2 seconds, so 900 seconds leave room for fewer than 900
        // swaps, less the time the tiles take to move.
        while (!Controller().IsSolved() && _loop.GetClock().Time() < deadline) {
            co_await Seconds(Pause(0.35f, 0.7f));
            Board().ShowHint();
            GameTile* first = Board().FirstHintedTile();
            GameTile* second = Board().SecondHintedTile();
            if (!first || !second) {
                co_return;  // no hint on an unsolved board: reported as a failure
            }
            co_await Seconds(Pause(0.4f, 0.8f));
            // The press goes to a point on the screen worked out from where the tile is now; while
            // it is still moving, that point could miss it.
            co_await Until([first] { return !first->IsTweening(); });
            Board().ProcessPress(_stage->ScreenPointOf(*first));
            co_await Seconds(Pause(0.25f, 0.5f));
            // The first press can set tiles moving too, so both must be at rest before the second
            // point is worked out.
            co_await Until([first, second] { return !first->IsTweening() && !second->IsTweening(); });
            Board().ProcessPress(_stage->ScreenPointOf(*second));
            // Whether the level is solved, and what the next hint is, can be asked only once the
            // swap has landed.
            co_await Until([this] { return !Board().IsSwapping(); });
        }
    }

    // Draws evenly from `low` up to, but not including, `high`, in seconds.
    float Pause(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
    GameController& Controller() const { return _stage->Controller(); }

    const PlayOptions& _options;
    std::vector<PlayLevel> _levels;
    FrameLoop& _loop;
    GameScene& _game;
    // Taken from the game scene in the constructor and owned by it; never null.
    BoardStage* _stage;
    SequenceHandle _run;
    // A fixed seed gives the same series of pauses on each run, so autoplay runs can be compared
    // with one another.
    std::minstd_rand _random{20261223u};
    int _exitCode = 1;
};

// Every catalogue level in play order: the tutorial, then each world's levels.
struct CatalogueEntry {
    // Borrowed from the catalogue, and compared by address in CollectLevels, so both sides must
    // come from the same catalogue object.
    const LevelData* level;
    int worldIndex;  // -1: the tutorial
};

// The world's index is kept with each level so that its theme and id can be looked up later. A
// tutorial and two worlds of 2 and 1 levels give the indices -1, 0, 0, 1.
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

// Appends the levels to `out`, trying --all first, then the catalogue choice, then the generated
// level. Returns false with a message in `error` when there is nothing to start from.
bool CollectLevels(const PlayOptions& o, const GameCatalogue& catalogue, const GameScene& game, std::vector<PlayLevel>& out,
                   std::string& error)
{
    auto add = [&out, &catalogue](const CatalogueEntry& entry) {
        // The tutorial has no world, so it gets the default theme and world id 0.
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
        // Only autoplay with an explicit id stops after one level. So --level 7 by hand goes on to
        // the levels behind it, while --autoplay --level 7 plays 7 alone and its exit code speaks
        // for that level.
        const bool playOn = !o.autoplay || !o.levelId;
        bool found = false;
        for (const CatalogueEntry& entry : order) {
            // The start switches `found` on, and from there each later entry passes if playOn is
            // set; those before the start are skipped.
            if (entry.level == from || (found && playOn)) {
                add(entry);
                found = true;
            }
        }
        return true;
    }
    PlayLevel level;
    level.parameters = *o.generated;
    // Run tells a generated level by this 0 and prints its seed.
    level.parameters.LevelId = 0;
    level.themeId = o.theme.empty() ? catalogue.defaultTheme : o.theme;
    // This also covers the catalogue's default theme; RunPlay has checked only a theme named on
    // the command line.
    if (!catalogue.FindTheme(level.themeId)) {
        error = "no theme \"" + level.themeId + "\" in the catalogue";
        return false;
    }
    out.push_back(level);
    return true;
}

}  // namespace

// Reads the flags one by one, then checks the combinations, which can be judged only when all are
// known. Returns false at the first mistake with `error` set; `out` may be partly filled by then
// and should not be used.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error)
{
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The level flags are offered to the shared reader first; only what it does not recognise
        // reaches the chain below.
        if (const auto read = out.level.ReadFlag(args, i, error); read != LevelOptions::Read::NotALevelFlag) {
            if (read == LevelOptions::Read::Bad) {
                return false;
            }
            continue;
        }
        const std::string& a = args[i];
        std::string v;
        auto value = [&] {
            // A following word that starts with "--" counts as the next option, so "--theme --all"
            // reports a missing value. A single dash passes: "-5" is taken as a value and left for
            // the range check to refuse.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moves the outer loop's index past the value. `a` is a reference to the option's own
            // element, so messages still name the option.
            v = args[++i];
            return true;
        };
        auto number = [&](int& into, int low, int high) {
            if (!value()) {
                return false;
            }
            // Both bounds are allowed values. The target may hold the rejected number afterwards,
            // which does no harm since parsing ends there.
            if (!ParseInt(v, into) || into < low || into > high) {
                error = a + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + v + "\"";
                return false;
            }
            return true;
        };
        int n = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--level") {
            // Read into a local first, so that levelId is set only by a valid number.
            if (!number(n, 0, 1000000000)) {
                return false;
            }
            out.levelId = n;
        } else if (a == "--theme") {
            if (!value()) {
                return false;
            }
            out.theme = v;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--all") {
            out.all = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--screenshot") {
            if (!value()) {
                return false;
            }
            out.screenshot = v;
        } else if (a == "--frames") {
            if (!number(out.frames, 1, 100000000)) {
                return false;
            }
            // Remembered apart from the number because the headless check below asks whether the
            // option was given at all.
            framesGiven = true;
        } else if (a == "--size") {
            if (!value()) {
                return false;
            }
            const auto x = v.find('x');
            int w = 0;
            int h = 0;
            // "540x960" splits at the first x into 540 and 960. "540x" leaves an empty half and
            // "540x960x2" leaves "960x2", and ParseInt refuses both. Each side must lie between 64
            // and 16384.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT such as 540x960, not \"" + v + "\"";
                return false;
            }
            out.windowSize = glm::ivec2(w, h);
        } else if (a == "--safe-area") {
            if (!value()) {
                return false;
            }
            engine::SafeAreaInsets insets;
            if (!engine::ParseSafeAreaInsets(v, insets)) {
                error = "--safe-area wants four pixel insets L,T,R,B such as 0,44,0,34, not \"" + v + "\"";
                return false;
            }
            out.safeArea = insets;
        } else if (a == "--font") {
            if (!value()) {
                return false;
            }
            out.fontFile = v;
        } else if (a == "--data-dir") {
            if (!value()) {
                return false;
            }
            // An empty dataDir means the default folder to RunPlay, so an empty value given on
            // purpose would quietly use the player's own saves.
            if (v.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            out.dataDir = v;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Help wins over the combination checks, so it can be asked for alongside options that do not
    // go together.
    if (out.help) {
        return true;
    }
    if (out.levelId && out.level.anyFlag) {
        error = "--level and --seed pick a level two ways; give one";
        return false;
    }
    if (out.all && (out.levelId || out.level.anyFlag)) {
        error = "--all plays every catalogue level; it takes no --level or --seed";
        return false;
    }
    // What tuko-cli refuses is refused here too, before a search that could never end.
    if (out.level.anyFlag && !(out.generated = out.level.ToParameters(error))) {
        // The condition above also stores the result: an empty one means ToParameters refused the
        // flags, and it was handed `error` for the reason.
        return false;
    }
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs a picture, so it cannot run with --headless";
        return false;
    }
    if (out.headless && !out.autoplay && !framesGiven) {
        error = "--headless plays nothing by itself: add --autoplay or --frames N";
        return false;
    }
    return true;
}

// The defaults in this text are written out by hand. The 540x960 window is set in RunPlay, so a
// change there needs one here.
std::string PlayUsageText()
{
    return "Playing (plain `tuko` continues at the first catalogue level not yet completed):\n"
           "  --all                 every catalogue level in order, from the tutorial level\n"
           "  --level ID            start straight into a catalogue level (and play on through the next ones)\n"
           "  --seed TEXT --width W --height H --layout TEXT [--paths N (default 3) --extra N --locked N --hidden N --theme ID]\n"
           "                        start into a generated level\n"
           "  --autoplay            solve the levels by following hints; exits 0 when solved, non-zero if not\n"
           "  --headless            with --autoplay or --frames N: no window, simulated time, as fast as the machine allows\n"
           "  --screenshot FILE     save a picture once the island stands (or after --frames N)\n"
           "  --size WxH            window size in logical pixels (default 540x960, a phone upright)\n"
           "  --safe-area L,T,R,B   pretend the screen edges are cut by these insets (pixels)\n"
           "  --font FILE           draw text with this font file instead of the system sans-serif\n"
           "  --data-dir DIR        keep progress and settings in DIR/prefs (default: $TUKO_DATA_DIR, else\n"
           "                        $XDG_DATA_HOME/tuko, else ~/.local/share/tuko)\n"
           "In play: click a tile to pick it, another to swap; drag to turn the view; the Hint button, H, Space or Enter\n"
           "shows a hint; Escape quits.\n";
}

// Returns 0 on success, 1 when the catalogue, the display or the picture fails or autoplay is cut
// short, 2 for options that cannot be met, and 3 when autoplay gives up on a level.
int RunPlay(const PlayOptions& options)
{
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the level catalogue has mistakes:\n%s\n", loaded.Report().c_str());
        return 1;
    }
    const GameCatalogue& catalogue = *loaded.catalogue;
    // Checked before the display opens, so a wrong id or theme does not flash up a window first.
    if (options.levelId && !catalogue.FindLevel(*options.levelId)) {
        std::fprintf(stderr, "tuko: no level %d in the catalogue (tuko-cli levels lists them)\n", *options.levelId);
        return 2;
    }
    if (options.generated && !options.theme.empty() && !catalogue.FindTheme(options.theme)) {
        std::fprintf(stderr, "tuko: no theme \"%s\" in the catalogue\n", options.theme.c_str());
        return 2;
    }
    // The player's own progress and settings, whichever way the game was started.
    const std::filesystem::path dataFolder = options.dataDir.empty() ? PreferenceStore::DefaultFolder() : std::filesystem::path(options.dataDir);
    PreferenceStore store(dataFolder / "prefs");
    // The scheduler is reached through static calls and is not tied to this scene, so it is
    // emptied before the run and again after it.
    EventScheduler::Clear();

    FrameLoop loop;
    Scene scene(loop);
    scene.Service<AudioSettings>().silent = options.headless;
    if (!options.fontFile.empty()) {
        scene.Service<TextEngine>().SetFontFile(options.fontFile);
    }

    WindowOptions windowOptions;
    windowOptions.size = options.windowSize.value_or(glm::ivec2(540, 960));
    // The window is fitted to the desktop only when nobody depends on its exact size: neither a
    // --size nor a picture to be saved.
    windowOptions.fitToDesktop = !options.windowSize && options.screenshot.empty();
    windowOptions.vsync = options.screenshot.empty();
    std::string error;
    std::optional<Display> display = OpenDisplay(options.headless, windowOptions.size, windowOptions, options.safeArea, loop, scene, error);
    if (!display) {
        std::fprintf(stderr, "tuko: %s\n", error.c_str());
        return 1;
    }
    // Borrowed: the display owns the platform and outlives the block below.
    IPlatform* platform = display->platform.get();

    int exitCode = 0;
    {
        ThemeLibrary library(scene, catalogue);
        GameScene game(scene, loop, *platform, store, catalogue, library);
        std::vector<PlayLevel> levels;
        // An empty list is refused here as well, since a session without levels would end at once
        // and report success.
        if (!CollectLevels(options, catalogue, game, levels, error) || levels.empty()) {
            std::fprintf(stderr, "tuko: %s\n", error.empty() ? "no levels to play" : error.c_str());
            return 2;
        }
        PlaySession session(options, std::move(levels), loop, game);
        session.Stage().Fit().platform = platform;
        PointerRouter router;
        std::unique_ptr<HintButton> hintButton;
        // Under autoplay neither pointer nor keys are connected, so a stray click cannot pick a
        // tile between the two presses of a swap.
        if (!options.autoplay) {
            hintButton = std::make_unique<HintButton>(scene);
            // The screen size is read for each event, so the hint button's hit area follows a
            // window that has been resized.
            platform->Pointer.Subscribe([&](const PointerEvent& e) { router.Process(e, session.Board(), platform->ScreenSize()); });
            platform->KeyDown.Subscribe([&](Key key) {
                if (key == Key::H || key == Key::Space || key == Key::Enter) {
                    session.Board().ShowHint();
                }
            });
        }
        // Connected in both modes, so an autoplay run can be ended early as well; it then keeps
        // exit code 1.
        platform->Back.Subscribe([&loop] { loop.Quit(); });
        // The sequence must be started before RunFrames, which returns only when the run is over.
        session.Start();

        FrameRun run;
        run.fixedStep = options.headless || !options.screenshot.empty();
        if (options.screenshot.empty()) {
            run.frames = options.frames;
        } else {
            // After the frames asked for, or once the island has stood still for a second.
            int standingFrames = 0;
            run.beforePresent = [&](int frame) {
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
        // With a screenshot the exit code speaks for the picture, because such a run usually ends
        // before the levels do.
        if (options.autoplay && options.screenshot.empty()) {
            exitCode = session.ExitCode();
            // Still the initial 1, so the session never reached an end of its own: someone quit or
            // the frame limit ran out. Code 3 has already printed its message in Run.
            if (exitCode == 1) {
                std::fprintf(stderr, "tuko: stopped before every level was solved\n");
            }
        }
        // The loop was declared outside this block and outlives the session, so the sequence is
        // stopped while the objects it uses still exist.
        session.Stop();
    }
    EventScheduler::Clear();
    return exitCode;
}

}  // namespace tuko::app::play
