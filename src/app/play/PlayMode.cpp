#include "app/play/PlayMode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "app/Display.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "content/data/CatalogueLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "progression/themes/ThemeLibrary.h"
#include "puzzle/GameController.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko::app::play {
namespace {

using namespace tuko::engine;

bool ParseInt(const std::string& text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One level to play: its generation inputs and where its look comes from.
struct PlayLevel {
    LevelParameters parameters;
    std::string themeId;
    std::int32_t worldId = 0;
};

// A plain "Hint" button in the bottom-right corner of the screen.
class HintButton {
public:
    static constexpr glm::vec2 Size{150.0f, 56.0f};
    static constexpr float Margin = 20.0f;

    explicit HintButton(Scene& scene)
    {
        Node& canvasNode = scene.CreateNode("Play Controls");
        canvasNode.Add<Canvas>();
        Node& panel = scene.CreateNode("Hint Button", &canvasNode);
        auto& rect = panel.Add<RectTransform>();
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

    void Process(const PointerEvent& e, GameInterface& board, glm::ivec2 screen)
    {
        switch (e.action) {
        case PointerAction::Press:
            if (HintButton::Contains(e.position, screen)) {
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
            if (!_dragging && glm::distance(e.position, _start) > DragThreshold) {
                _dragging = true;
                board.ProcessDragBegin(e.position - _start);
                board.ProcessDrag(e.position - _start);
            } else if (_dragging) {
                board.ProcessDrag(e.delta);
            }
            break;
        case PointerAction::Release:
            if (_dragging) {
                board.ProcessDragEnd(e.delta);
            } else if (_down) {
                board.ProcessPress(e.position);
            }
            _down = false;
            _dragging = false;
            break;
        case PointerAction::Cancel:
            if (_dragging) {
                board.ProcessDragEnd({0.0f, 0.0f});
            }
            _down = false;
            _dragging = false;
            break;
        }
    }

private:
    glm::vec2 _start{0.0f};
    bool _down = false;
    bool _dragging = false;
};

class PlaySession {
public:
    PlaySession(const PlayOptions& options, std::vector<PlayLevel> levels, FrameLoop& loop, Scene& scene, const ThemeLibrary& library)
        : _options(options), _levels(std::move(levels)), _loop(loop), _library(library)
    {
        const PlayLevel& first = _levels.front();
        const ThemeData* theme = library.Theme(first.themeId);
        _stage = std::make_unique<BoardStage>(scene, *theme, library.AllowedRewards(first.worldId));
        Node& audioNode = scene.CreateNode("Audio");
        _audioSettings = std::make_unique<AudioEventPlayerSettings>(AudioEventPlayerSettings::Synthesized());
        audioNode.Add<AudioEventPlayer>().settings = _audioSettings.get();
    }

    GameInterface& Board() const { return _stage->Board(); }
    BoardStage& Stage() const { return *_stage; }
    int ExitCode() const { return _exitCode; }
    bool BoardStands() const { return _stage->Board().FullyShown(); }

    void Start() { _run = _loop.GetSequencer().Start(Run()); }
    void Stop() { _run.Stop(); }

private:
    Sequence Run()
    {
        for (std::size_t index = 0; index < _levels.size(); ++index) {
            const PlayLevel& level = _levels[index];
            const ThemeData* theme = _library.Theme(level.themeId);
            _stage->SetTheme(*theme, _library.AllowedRewards(level.worldId));
            bool ready = false;
            Controller().Prepare(level.parameters, [&ready] { ready = true; }, true);
            co_await Until([&ready] { return ready; });
            Board().StartBoard();
            if (_options.autoplay) {
                if (level.parameters.LevelId != 0) {
                    std::printf("tuko: playing level %d\n", level.parameters.LevelId);
                } else {
                    std::printf("tuko: playing the level of seed \"%s\"\n", level.parameters.Seed.c_str());
                }
                std::fflush(stdout);
            }
            co_await Until([this] { return Board().FullyShown(); });

            bool finished = false;
            const auto token = Board().Finished.Subscribe([&finished] { finished = true; });
            const double deadline = _loop.GetClock().Time() + 900.0;
            if (_options.autoplay) {
                co_await AutoSolve(deadline);
            } else {
                co_await Until([this] { return Controller().IsSolved(); });
            }
            if (!Controller().IsSolved()) {
                std::fprintf(stderr, "tuko: level %d was not solved within the time allowed\n", level.parameters.LevelId);
                Board().Finished.Unsubscribe(token);
                _exitCode = 3;
                _loop.Quit();
                co_return;
            }
            co_await Until([&finished] { return finished; });
            Board().Finished.Unsubscribe(token);
            // Let the wave run to its end and the confetti fly before the island goes.
            co_await Seconds(_stage->boardSettings.SolvedAnimationDuration() * 0.5f + 1.2f);
            bool stopped = false;
            Board().Stop([&stopped] { stopped = true; }, true);
            co_await Until([&stopped] { return stopped; });
            co_await Seconds(0.3f);
        }
        _exitCode = 0;
        _loop.Quit();
    }

    // Follows hints with unhurried, slightly uneven pauses, the way a person would.
    Sequence AutoSolve(double deadline)
    {
        while (!Controller().IsSolved() && _loop.GetClock().Time() < deadline) {
            co_await Seconds(Pause(0.35f, 0.7f));
            Board().ShowHint();
            GameTile* first = Board().FirstHintedTile();
            GameTile* second = Board().SecondHintedTile();
            if (!first || !second) {
                co_return;  // no hint on an unsolved board: reported as a failure
            }
            co_await Seconds(Pause(0.4f, 0.8f));
            co_await Until([first] { return !first->IsTweening(); });
            Board().ProcessPress(_stage->ScreenPointOf(*first));
            co_await Seconds(Pause(0.25f, 0.5f));
            co_await Until([first, second] { return !first->IsTweening() && !second->IsTweening(); });
            Board().ProcessPress(_stage->ScreenPointOf(*second));
            co_await Until([this] { return !Board().IsSwapping(); });
        }
    }

    float Pause(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
    GameController& Controller() const { return _stage->Controller(); }

    const PlayOptions& _options;
    std::vector<PlayLevel> _levels;
    FrameLoop& _loop;
    const ThemeLibrary& _library;
    std::unique_ptr<BoardStage> _stage;
    std::unique_ptr<AudioEventPlayerSettings> _audioSettings;
    SequenceHandle _run;
    std::minstd_rand _random{20261223u};
    int _exitCode = 1;
};

bool CollectLevels(const PlayOptions& o, const GameCatalogue& catalogue, std::vector<PlayLevel>& out, std::string& error)
{
    auto add = [&out, &catalogue](const LevelData& level, int worldIndex) {
        const WorldData* world = worldIndex >= 0 ? &catalogue.worlds[static_cast<std::size_t>(worldIndex)] : nullptr;
        out.push_back({level.GetParameters(), world ? world->theme : catalogue.defaultTheme, world ? world->id : 0});
    };
    if (o.all) {
        if (catalogue.tutorialLevel) {
            add(*catalogue.tutorialLevel, -1);
        }
        for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
            for (const auto& level : catalogue.worlds[w].levels) {
                add(*level, static_cast<int>(w));
            }
        }
        return true;
    }
    if (o.levelId) {
        int worldIndex = -1;
        const LevelData* level = catalogue.FindLevel(*o.levelId, &worldIndex);
        if (!level) {
            error = "no level " + std::to_string(*o.levelId) + " in the catalogue (tuko-cli levels lists them)";
            return false;
        }
        add(*level, worldIndex);
        // By hand, play goes on through the rest of the catalogue after this level.
        if (!o.autoplay && worldIndex >= 0) {
            bool after = false;
            for (std::size_t w = static_cast<std::size_t>(worldIndex); w < catalogue.worlds.size(); ++w) {
                for (const auto& next : catalogue.worlds[w].levels) {
                    if (after) {
                        add(*next, static_cast<int>(w));
                    }
                    after = after || next.get() == level;
                }
            }
        }
        return true;
    }
    PlayLevel level;
    level.parameters.LevelId = 0;
    level.parameters.Seed = *o.seed;
    level.parameters.Width = o.width;
    level.parameters.Height = o.height;
    level.parameters.Layout = o.layout;
    level.parameters.PathCount = o.paths;
    level.parameters.ExtraPathLength = o.extraLength;
    level.parameters.LockedTileCount = o.locked;
    level.parameters.HiddenTileCount = o.hidden;
    level.themeId = o.theme.empty() ? catalogue.defaultTheme : o.theme;
    if (!catalogue.FindTheme(level.themeId)) {
        error = "no theme \"" + level.themeId + "\" in the catalogue";
        return false;
    }
    out.push_back(level);
    return true;
}

}  // namespace

bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, bool& handled, std::string& error)
{
    handled = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--level" || a == "--seed" || a == "--autoplay" || a == "--all";
    });
    if (args.empty()) {
        // Plain `tuko`: the game from its first level on.
        handled = true;
        out.all = true;
        return true;
    }
    if (!handled) {
        return true;
    }
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&] {
            if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && a != "--layout")) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        auto number = [&](int& into, int low, int high) {
            if (!value()) {
                return false;
            }
            if (!ParseInt(v, into) || into < low || into > high) {
                error = a + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + v + "\"";
                return false;
            }
            return true;
        };
        int n = 0;
        if (a == "--level") {
            if (!number(n, 0, 1000000000)) {
                return false;
            }
            out.levelId = n;
        } else if (a == "--seed") {
            if (!value()) {
                return false;
            }
            out.seed = v;
        } else if (a == "--width") {
            if (!number(out.width, 1, 40)) {
                return false;
            }
        } else if (a == "--height") {
            if (!number(out.height, 1, 40)) {
                return false;
            }
        } else if (a == "--layout") {
            if (!value()) {
                return false;
            }
            out.layout = v;
        } else if (a == "--paths") {
            if (!number(out.paths, 1, 3)) {
                return false;
            }
        } else if (a == "--extra") {
            if (!number(out.extraLength, 0, 100)) {
                return false;
            }
        } else if (a == "--locked") {
            if (!number(out.locked, 0, 1000)) {
                return false;
            }
        } else if (a == "--hidden") {
            if (!number(out.hidden, 0, 1000)) {
                return false;
            }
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
            framesGiven = true;
        } else if (a == "--size") {
            if (!value()) {
                return false;
            }
            const auto x = v.find('x');
            int w = 0;
            int h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT such as 1280x720, not \"" + v + "\"";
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
        } else {
            error = "unknown option \"" + a + "\" for playing a level";
            return false;
        }
    }
    if (out.levelId && out.seed) {
        error = "--level and --seed pick a level two ways; give one";
        return false;
    }
    if (out.all && (out.levelId || out.seed)) {
        error = "--all plays every catalogue level; it takes no --level or --seed";
        return false;
    }
    if (!out.levelId && !out.seed && !out.all) {
        error = "--autoplay needs a level: --level ID, --seed ... or --all";
        return false;
    }
    if (out.seed) {
        if (out.width < 1 || out.height < 1 || out.layout.empty()) {
            error = "--seed needs --width, --height and --layout too";
            return false;
        }
        const std::size_t cells = static_cast<std::size_t>(out.width + 1) * static_cast<std::size_t>(out.height + 1);
        if (out.layout.size() < cells) {
            error = "--layout needs " + std::to_string(cells) + " characters for a " + std::to_string(out.width) + " by " +
                    std::to_string(out.height) + " board, not " + std::to_string(out.layout.size());
            return false;
        }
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

std::string PlayUsageText()
{
    return "Playing (plain `tuko` plays every catalogue level in order, from the tutorial level):\n"
           "  --all                 the same, said out loud\n"
           "  --level ID            start straight into a catalogue level (and play on through the next ones)\n"
           "  --seed TEXT --width W --height H --layout TEXT [--paths N --extra N --locked N --hidden N --theme ID]\n"
           "                        start into a generated level\n"
           "  --autoplay            solve it by following hints; exits 0 when solved, non-zero if not\n"
           "  --autoplay --all      solve every catalogue level in order\n"
           "  --headless            with --autoplay: simulated time, as fast as the machine allows\n"
           "  --screenshot FILE     save a picture once the island stands (or after --frames N)\n"
           "  --safe-area L,T,R,B   pretend the screen edges are cut by these insets (pixels)\n"
           "In play: click a tile to pick it, another to swap; drag to turn the view; the Hint button, H, Space or Enter\n"
           "shows a hint; Escape quits.\n";
}

int RunPlay(const PlayOptions& options)
{
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the level catalogue has mistakes:\n%s\n", loaded.Report().c_str());
        return 1;
    }
    std::vector<PlayLevel> levels;
    std::string error;
    if (!CollectLevels(options, *loaded.catalogue, levels, error) || levels.empty()) {
        std::fprintf(stderr, "tuko: %s\n", error.empty() ? "no levels to play" : error.c_str());
        return 2;
    }
    // Progress is not kept when a level is started from the command line.
    GameConfig::UseInMemory();
    EventScheduler::Clear();

    FrameLoop loop;
    Scene scene(loop);
    scene.Service<AudioSettings>().silent = options.headless;

    WindowOptions windowOptions;
    windowOptions.size = options.windowSize.value_or(glm::ivec2(1280, 720));
    windowOptions.fitToDesktop = !options.windowSize && options.screenshot.empty();
    windowOptions.vsync = options.screenshot.empty();
    Display display;
    if (!OpenDisplay(options.headless, windowOptions.size, windowOptions, options.safeArea, loop, scene, display)) {
        return 1;
    }
    IPlatform* platform = display.platform.get();
    SdlPlatform* window = display.window;
    IRenderer* renderer = display.renderer.get();

    int exitCode = 0;
    {
        ThemeLibrary library(scene, *loaded.catalogue);
        PlaySession session(options, std::move(levels), loop, scene, library);
        session.Stage().Fit().platform = platform;
        PointerRouter router;
        std::unique_ptr<HintButton> hintButton;
        if (!options.autoplay) {
            hintButton = std::make_unique<HintButton>(scene);
            platform->Pointer.Subscribe([&](const PointerEvent& e) { router.Process(e, session.Board(), platform->ScreenSize()); });
            platform->KeyDown.Subscribe([&](Key key) {
                if (key == Key::H || key == Key::Space || key == Key::Enter) {
                    session.Board().ShowHint();
                }
            });
        }
        platform->Back.Subscribe([&loop] { loop.Quit(); });
        session.Start();

        const bool fixedStep = options.headless || !options.screenshot.empty();
        if (window && fixedStep) {
            window->SetPacing(false);
        }
        double last = platform->Now();
        int standingFrames = 0;
        for (int frame = 1; !loop.QuitRequested(); ++frame) {
            float dt = 1.0f / 60.0f;
            if (!fixedStep) {
                const double now = platform->Now();
                dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
                last = now;
            }
            loop.Step(dt);
            standingFrames = session.BoardStands() ? standingFrames + 1 : 0;
            if (!options.screenshot.empty() && (options.frames > 0 ? frame >= options.frames : standingFrames >= 60)) {
                std::vector<std::uint8_t> pixels;
                glm::ivec2 shot;
                if (!renderer->ReadPixels(pixels, shot) || !WritePng(options.screenshot, pixels, shot)) {
                    std::fprintf(stderr, "tuko: could not save the screenshot to %s\n", options.screenshot.c_str());
                    exitCode = 1;
                } else {
                    exitCode = 0;
                }
                break;
            }
            platform->Present();
            if (options.frames > 0 && options.screenshot.empty() && frame >= options.frames) {
                break;
            }
        }
        if (options.autoplay && options.screenshot.empty()) {
            exitCode = session.ExitCode();
            if (exitCode == 1) {
                std::fprintf(stderr, "tuko: stopped before every level was solved\n");
            }
        }
        session.Stop();
    }
    EventScheduler::Clear();
    return exitCode;
}

bool RunIfRequested(int argc, char** argv, int& exitCode)
{
    PlayOptions options;
    bool handled = false;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!ParsePlayOptions(args, options, handled, error)) {
        std::fprintf(stderr, "tuko: %s (see tuko --help)\n", error.c_str());
        exitCode = 2;
        return true;
    }
    if (!handled) {
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::fputs(PlayUsageText().c_str(), stdout);
        }
        return false;
    }
    exitCode = RunPlay(options);
    return true;
}

}  // namespace tuko::app::play
