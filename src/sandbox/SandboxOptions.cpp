/*
 * Turns the command line of tuko-sandbox into a SandboxOptions and writes its usage text.
 * ParseOptions first walks the arguments one by one, checking each value as it is read, and then
 * checks that the options go together. It stops at the first problem and puts one reason into
 * `error`; `out` may by then be partly filled, so callers should use it only after a true result.
 * Scene names are checked and listed through the SandboxRegistry, which must be filled before
 * either function is called.
 */
#include "sandbox/SandboxOptions.h"

#include <charconv>

#include "sandbox/Sandbox.h"

namespace tuko::sandbox {

namespace {
// Accepts a decimal number only if it takes up the whole text: "12x", "+5", " 5", an empty text
// and a number too large for an int all fail. A minus sign is accepted, so callers check the range
// themselves. `out` can change even on failure: "12x" leaves 12 in it.
bool ParseInt(const std::string& text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string UsageText()
{
    std::string sandboxes;
    // Reads the registry, so a newly registered scene shows up here by itself, in order of name.
    for (const auto& e : SandboxRegistry::Instance().Entries()) {
        sandboxes += "                        " + e.name + ": " + e.description + "\n";
    }
    return "Usage: tuko-sandbox NAME [options]   open a test scene:\n" +
           sandboxes +
           "       tuko-sandbox --bench-render     time frames of a fixed heavy scene at 1280x720 and print them\n"
           "Options:\n"
           "  --headless            no window, nothing drawn; runs --frames frames and exits\n"
           "  --screenshot FILE     render --frames frames at a fixed 60 Hz step, save a PNG, exit\n"
           "  --frames N            frames for --screenshot and --headless (default 60)\n"
           "  --safe-area L,T,R,B   pretend the screen edges are cut by these insets (pixels)\n"
           "  --size WxH            window size in logical pixels (default 540x960, a phone upright)\n"
           "  --font FILE           draw text with this font file instead of the system sans-serif\n"
           "  --help                show this text\n"
           "Keys: Escape goes back, F11 switches full screen.\n";
}

bool ParseOptions(const std::vector<std::string>& args, SandboxOptions& out, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value after the current option and moves `i` onto it, so the loop does not
        // take it for an argument of its own.
        auto value = [&](std::string& into) {
            // A following "--" option counts as a missing value: "--font --headless" complains
            // about --font instead of looking for a file called "--headless".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--bench-render") {
            out.benchRender = true;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) {
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) {
                return false;
            }
            if (!ParseInt(v, out.frames) || out.frames < 1 || out.frames > 1000000) {
                error = "--frames wants a whole number from 1 to 1000000, not \"" + v + "\"";
                return false;
            }
            // An explicit "--frames 60" looks just like the default, so the check at the end needs
            // this flag to tell them apart.
            out.framesGiven = true;
        } else if (a == "--safe-area") {
            if (!value(v)) {
                return false;
            }
            engine::SafeAreaInsets insets;
            if (!engine::ParseSafeAreaInsets(v, insets)) {
                error = "--safe-area wants four pixel insets L,T,R,B such as 0,44,0,34, not \"" + v + "\"";
                return false;
            }
            out.safeArea = insets;
        } else if (a == "--size") {
            if (!value(v)) {
                return false;
            }
            const auto x = v.find('x');
            int w = 0;
            int h = 0;
            // "540x960" splits into 540 and 960, while "540x960x2" fails because "960x2" is not a
            // number. The test for a missing x has to come first: npos + 1 wraps round to 0, and a
            // plain "540" would pass as 540 by 540.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 ||
                h > 16384) {
                error = "--size wants WIDTHxHEIGHT such as 540x960, not \"" + v + "\"";
                return false;
            }
            out.windowSize = glm::ivec2(w, h);
        } else if (a == "--font") {
            if (!value(out.fontFile)) {
                return false;
            }
        } else if (!a.starts_with("-")) {
            if (!out.sandbox.empty()) {
                error = "one test scene at a time, not \"" + out.sandbox + "\" and \"" + a + "\"";
                return false;
            }
            out.sandbox = a;
            // Checked at once, so an unknown name is an error even when --help is also given.
            if (!SandboxRegistry::Instance().Find(out.sandbox)) {
                std::string names;
                for (const auto& e : SandboxRegistry::Instance().Entries()) {
                    names += (names.empty() ? "" : ", ") + e.name;
                }
                error = "no sandbox called \"" + out.sandbox + "\" (there is: " + names + ")";
                return false;
            }
        } else {
            // Reached only by arguments that start with a dash and match no option above.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Help skips the checks on combinations below, so --help works without a scene name.
    if (out.help) {
        return true;
    }
    // Exactly one of the two must be given. With neither, both sides are true; with both, both are
    // false; either way they are equal and it is an error.
    if (out.sandbox.empty() == !out.benchRender) {
        error = out.benchRender ? "--bench-render runs its own scene, not \"" + out.sandbox + "\""
                                : "name a test scene or --bench-render";
        return false;
    }
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs a picture, so it cannot run with --headless";
        return false;
    }
    if (out.headless && out.benchRender) {
        error = "--bench-render draws frames, so it cannot run with --headless";
        return false;
    }
    // Without --screenshot or --headless the frame count would have no effect, so it is refused
    // rather than ignored.
    if (out.framesGiven && !out.headless && out.screenshot.empty()) {
        error = "--frames goes with --screenshot or --headless";
        return false;
    }
    return true;
}

}  // namespace tuko::sandbox
