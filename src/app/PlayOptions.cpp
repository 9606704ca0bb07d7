/*
 * Turns command line arguments into PlayOptions, or into one message that says what to change.
 * ParsePlayOptions works in two passes: the loop reads each argument and checks its value alone,
 * then a chain of checks refuses combinations that contradict each other. The chain depends on its
 * order, because some steps fill in fields that later checks read, and the default screen is
 * chosen last. PlayUsageText lists the same options for the player and has to be kept in step by
 * hand.
 */
#include "app/PlayOptions.h"

#include <charconv>

#include "screens/FrontScreens.h"

namespace tuko::app {

namespace {

// Accepts a whole number only if it fills the entire text. "12" passes; "12ab", "+5", " 5", an
// empty text and a number too large for int do not. A minus sign is read, so ranges are the
// caller's business.
bool ParseInt(const std::string& text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Story screens are not in this list; the caller recognises them by their prefix.
bool IsScreenToOpen(const std::string& name)
{
    for (const char* known : {"title", "world-select", "level-select", "game", "settings", "pause", "victory"}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns false with error filled at the first mistake. By then out may be partly filled, so it
// should not be used after a failure. An option given twice keeps its last value.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error)
{
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The level options see each argument first. Only what they do not know goes on to the
        // chain below, and a bad value for one of theirs ends the parse.
        if (const auto read = out.level.ReadFlag(args, i, error); read != LevelOptions::Read::NotALevelFlag) {
            if (read == LevelOptions::Read::Bad) {
                return false;
            }
            continue;
        }
        const std::string& a = args[i];
        std::string v;
        auto value = [&] {
            // An argument beginning with two dashes is taken for the next option, so "--theme
            // --all" reports a missing value instead of a theme called "--all". A single dash is
            // let through, which is how "-1" gets as far as the range check.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moves the loop's own index forward, so the value is not read again as an option.
            v = args[++i];
            return true;
        };
        auto number = [&](int& into, int low, int high) {
            if (!value()) {
                return false;
            }
            // Both bounds are allowed. The target may already be overwritten when the range check
            // fails, which does no harm because each caller gives up at once.
            if (!ParseInt(v, into) || into < low || into > high) {
                error = a + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + v + "\"";
                return false;
            }
            return true;
        };
        // A fresh scratch number for each argument; optional fields are set from it only after it
        // passed, so they stay empty unless the option was given properly.
        int n = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--level") {
            if (!number(n, 0, 1000000000)) {
                return false;
            }
            out.levelId = n;
        } else if (a == "--open") {
            if (!value()) {
                return false;
            }
            // The group name is checked here already, so a misspelt story is refused before
            // anything is loaded.
            const bool story = v.starts_with("story:") && StoryGroupNamed(std::string_view(v).substr(6));
            if (!story && !IsScreenToOpen(v)) {
                error = "--open wants title, world-select, level-select, game, settings, pause, victory or story:GROUP "
                        "(Intro, EndOfWorld1..5, Outro), not \"" + v + "\"";
                return false;
            }
            out.open = v;
        } else if (a == "--world") {
            if (!number(n, 0, 1000000000)) {
                return false;
            }
            out.worldId = n;
        } else if (a == "--theme") {
            if (!value()) {
                return false;
            }
            out.theme = v;
        } else if (a == "--time-first-frame") {
            out.timeFirstFrame = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--campaign") {
            out.campaign = true;
        } else if (a == "--until") {
            if (!number(n, 0, 1000000000)) {
                return false;
            }
            out.untilLevel = n;
        } else if (a == "--slow-frames") {
            if (!number(n, 1, 1000)) {
                return false;
            }
            out.slowFrames = n;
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
            // Noted apart from the number itself, so that the headless check below can tell a
            // count the player gave from the field's default.
            framesGiven = true;
        } else if (a == "--size") {
            if (!value()) {
                return false;
            }
            const auto x = v.find('x');
            int w = 0;
            int h = 0;
            // Splits at the first small x: "540x960" gives 540 and 960, while "540x960x2" fails
            // because "960x2" is no whole number. Each side must be from 64 to 16384.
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
            // Read into a local first, so a malformed text leaves the insets in out untouched.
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
    // Help and version skip the checks on combinations, so they answer even beside options that
    // clash. Mistakes found in the loop are still reported.
    if (out.help || out.version) {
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
        return false;
    }
    // tuko-cli prints a board without waterways; a player could never finish one.
    if (out.generated && out.generated->PathCount < 1) {
        error = "--paths: a level to play needs at least one waterway (1..3)";
        return false;
    }
    // Has to come before open is set to the title below; afterwards an --open from the player
    // could not be told from the campaign's own.
    if (out.campaign && (!out.autoplay || !out.open.empty() || out.levelId || out.generated || out.all)) {
        error = "--campaign plays the whole game from the title: give it --autoplay and no --open, --level, --seed or --all";
        return false;
    }
    if (out.untilLevel && !out.campaign) {
        error = "--until stops a campaign: add --autoplay --campaign";
        return false;
    }
    if (out.slowFrames > 0 && !out.campaign) {
        error = "--slow-frames lists a campaign's slowest frames: add --autoplay --campaign";
        return false;
    }
    // Set before the checks on open that follow, so they treat a campaign like any other start on
    // the title.
    if (out.campaign) {
        out.open = "title";
    }
    // What a link or a run of levels is played on: the game screen, under pause or victory too.
    const bool overGame = out.open.empty() || out.open == "game" || out.open == "pause" || out.open == "victory";
    if (!overGame && (out.levelId || out.generated || out.all)) {
        error = "--open " + out.open + " starts on a screen; it takes no level to play (give --open game)";
        return false;
    }
    // Stricter than the check above: pause and victory may sit over a single level, but not over a
    // run of all levels.
    if (out.all && !out.open.empty() && out.open != "game") {
        error = "--all plays every level on the game screen; it takes no --open " + out.open;
        return false;
    }
    // Together with the level-select check further down, this ties the two options to each other:
    // neither is accepted alone, so code that opens the level select screen can count on a world
    // id.
    if (out.worldId && out.open != "level-select") {
        error = "--world picks the hub of --open level-select";
        return false;
    }
    // An empty open is allowed, since autoplay alone becomes the game screen below.
    if (out.autoplay && !out.open.empty() && out.open != "title" && out.open != "level-select" && out.open != "game") {
        error = "--autoplay plays from the title, a level hub (--open level-select --world N) or a level, not --open " + out.open;
        return false;
    }
    if (out.open == "level-select" && !out.worldId) {
        error = "--open level-select needs --world N (tuko-cli levels lists the worlds)";
        return false;
    }
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs a picture, so it cannot run with --headless";
        return false;
    }
    // Without a window nobody can play or quit, so something else has to bring the run to an end:
    // autoplay finishing or a frame count.
    if (out.headless && !out.autoplay && !framesGiven) {
        error = "--headless plays nothing by itself: add --autoplay or --frames N";
        return false;
    }
    // Started plainly, the game opens on its title; a level to play (or --autoplay alone, which
    // continues where the player left off) opens the game screen.
    if (out.open.empty()) {
        // Must stay last, as the checks above use an empty open to mean that no screen was asked
        // for. "--level 7" gives "game" and no options at all give "title", so after a full parse
        // open is never empty.
        out.open = out.levelId || out.generated || out.all || out.autoplay ? "game" : "title";
    }
    return true;
}

// The literals join into one string, so each line needs its own line break at the end. The
// generated level options other than --theme have no branch in ParsePlayOptions; they are read
// through LevelOptions. A new option needs both its reading code and a line here.
std::string PlayUsageText()
{
    // One line per option, the same list as the README's.
    return "Usage: tuko [options]   (plain `tuko` opens on the title screen, or where you left off)\n"
           "  --level ID            play catalogue level ID on the game screen; its victory leads to its level hub\n"
           "  --all                 with --autoplay: every catalogue level in order, from the tutorial level\n"
           "  --seed TEXT           start on a generated level with this seed (needs --width, --height, --layout)\n"
           "  --width W             generated level: layout columns minus one (0..99)\n"
           "  --height H            generated level: layout rows minus one (0..99)\n"
           "  --layout TEXT         generated level: (W+1)*(H+1) layout characters, column by column\n"
           "  --paths N             generated level: waterways to keep, 1..3 (default 3)\n"
           "  --extra N             generated level: steps added to every waterway (default 0)\n"
           "  --locked N            generated level: tiles to lock (default 0)\n"
           "  --hidden N            generated level: interior tiles to hide (default 0)\n"
           "  --offsets A,B,C       generated level: extra length per waterway pair, negative: off (default 0,0,0)\n"
           "  --theme ID            generated level: the look to build it in (default: the catalogue's default theme)\n"
           "  --open SCREEN         start on title, world-select, level-select, settings, story:GROUP, game, pause or victory\n"
           "  --world N             the world whose hub --open level-select shows\n"
           "  --autoplay            play by hints as a player would, exit 0 when done (a level, from the first unsolved alone; a hub; the title)\n"
           "  --campaign            with --autoplay: the whole game, title to outro, tapped as a player would\n"
           "  --until ID            with --campaign: stop once level ID is solved\n"
           "  --slow-frames N       with --campaign: also list the N slowest frames' logic times and screens\n"
           "  --headless            no window, simulated time, as fast as the machine allows (with --autoplay or --frames)\n"
           "  --frames N            stop after N frames (or take the --screenshot then)\n"
           "  --screenshot FILE     save a PNG once the screen opened has settled (or after --frames N), then exit\n"
           "  --size WxH            window size in logical pixels (default 540x960, a phone upright)\n"
           "  --safe-area L,T,R,B   pretend the screen edges are cut by these insets (pixels)\n"
           "  --font FILE           draw text with this font file instead of the system sans-serif\n"
           "  --data-dir DIR        keep progress and settings in DIR/prefs (default $TUKO_DATA_DIR, else ~/.local/share/tuko)\n"
           "  --time-first-frame    print how long the first frame took to reach the screen\n"
           "  --version             print the version and the source revision\n"
           "  --help                show this text\n";
}

}  // namespace tuko::app
