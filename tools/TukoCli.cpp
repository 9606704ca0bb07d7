// tuko-cli: generates a level's board from its parameters and prints it as JSON.
// It runs the rules without a scene or frames and never touches the player's data.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BoardJson.h"
#include "GenerateBoard.h"
#include "JsonReader.h"
#include "LevelCommands.h"
#include "PrefsCommand.h"
#include "content/data/LevelOptions.h"
#include "engine/version/BuildInfo.h"

namespace {

using tuko::tools::JsonValue;

constexpr int kExitOk = 0;
// For failures that are not the caller's arguments: output that could not be written, or an
// unexpected exception.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Kept apart from bad arguments so that a script can tell a level that needs more steps, or has no
// route, from a mistyped one.
constexpr int kExitStepLimit = 3;

const char* kUsage =
    "Usage: tuko-cli generate --seed TEXT --width W --height H --layout TEXT [options]\n"
    "       tuko-cli generate --params-json FILE|- [--no-shuffle] [--max-steps N]\n"
    "       tuko-cli levels | validate | suggest | generate --level ID   (tuko-cli validate --help)\n"
    "       tuko-cli prefs show | reset [--data-dir DIR]   (the player's saved progress and settings)\n"
    "       tuko-cli --help | --version\n"
    "\n"
    "Builds a level's board exactly as the game does and prints it as one JSON object.\n"
    "\n"
    "Level parameters:\n"
    "  --seed TEXT        seed text of the level\n"
    "  --width W          layout columns minus one (0..99)\n"
    "  --height H         layout rows minus one (0..99)\n"
    "  --layout TEXT      layout text, (W+1)*(H+1) characters, column by column\n"
    "  --paths N          waterways to keep, 0..3 (default 3)\n"
    "  --extra N          steps added to every waterway (default 0)\n"
    "  --locked N         tiles to lock (default 0)\n"
    "  --hidden N         interior tiles to hide (default 0)\n"
    "  --offsets A,B,C    extra length per waterway pair; negative disables it (default 0,0,0)\n"
    "  --params-json F    read the parameters from a JSON file (- for standard input) with the\n"
    "                     keys seed, width, height, layout, paths, extra, locked, hidden, offsets\n"
    "Options:\n"
    "  --no-shuffle       print the solved board (no scramble)\n"
    "  --max-steps N      give up after N route-search steps in total (default 10000000)\n"
    "\n"
    "Exit status: 0 board printed, 2 bad arguments, 3 step limit reached.\n";

// Changing DefaultLimit stops the build here, as a reminder to edit the number in the usage text
// along with this one.
static_assert(tuko::SearchStepBudget::DefaultLimit == 10'000'000, "the usage text names the default step bound");

// Thrown from any depth of the parsing and turned by main into one line on the error output and
// exit code 2. It does not derive from std::exception, so the general handler in main never sees
// it.
struct UsageError {
    std::string message;
};

// The level values come either from flags or from the file named by paramsJson, never from both.
// shuffle and maxSteps apply to either source.
struct Options {
    tuko::LevelOptions level;
    std::optional<std::string> paramsJson;
    bool shuffle = true;
    std::uint64_t maxSteps = tuko::SearchStepBudget::DefaultLimit;
};

// Turns the parser's false-and-message result into a UsageError, so callers can use the number
// directly in an expression.
std::int64_t ParseWhole(std::string_view what, std::string_view text)
{
    std::int64_t value = 0;
    if (std::string error; !tuko::ParseWholeNumber(what, text, value, error)) {
        throw UsageError{error};
    }
    return value;
}

// --- parameters file ---

std::int64_t JsonWhole(const std::string& key, const JsonValue& v)
{
    const auto* number = std::get_if<JsonValue::Number>(&v.value);
    if (!number) {
        throw UsageError{"params-json: \"" + key + "\" must be a whole number, not " + v.KindName()};
    }
    // The number is still the text from the file, so 1.0 and 1e3 are refused here even though
    // their values are whole. The text goes on to ParseWhole as it stands and never passes through
    // a double, which would round large values.
    if (number->text.find_first_of(".eE") != std::string::npos) {
        throw UsageError{"params-json: \"" + key + "\" must be a whole number, got " + number->text};
    }
    return ParseWhole("params-json: \"" + key + "\"", number->text);
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            throw UsageError{"params-json: cannot read standard input"};
        }
        return text;
    }
    // A folder opens like a file and fails only on the first read, with the library's own words.
    std::error_code ec;
    // With ec given, a failed query answers false and does not throw, so a missing path goes on to
    // the open below and gets its message.
    if (std::filesystem::is_directory(path, ec)) {
        throw UsageError{"params-json: " + path + " is a folder, not a parameters file"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw UsageError{"params-json: cannot open " + path};
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw UsageError{"params-json: cannot read " + path};
    }
    return text;
}

// Needs paramsJson to be set. Keys may come in any order, and one that is absent leaves its field
// as it was. Only names and types are checked here; Validate judges the values afterwards.
void LoadParamsJson(Options& o)
{
    const std::string text = ReadAll(*o.paramsJson);
    JsonValue doc;
    std::string error;
    if (!tuko::tools::ParseJson(text, doc, error)) {
        throw UsageError{"params-json: malformed JSON at " + error};
    }
    const auto* object = std::get_if<JsonValue::Object>(&doc.value);
    if (!object) {
        throw UsageError{std::string("params-json: expected an object, got ") + doc.KindName()};
    }
    // Without this list a repeated key would silently overwrite the earlier value. It stays short,
    // since only twelve names are accepted and an unknown one ends the loop, so a linear search is
    // enough.
    std::vector<std::string> seen;
    for (const auto& [key, value] : *object) {
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            throw UsageError{"params-json: key \"" + key + "\" appears twice"};
        }
        seen.push_back(key);
        if (key == "seed" || key == "layout") {
            const auto* s = std::get_if<std::string>(&value.value);
            if (!s) {
                throw UsageError{"params-json: \"" + key + "\" must be a text, not " + value.KindName()};
            }
            (key == "seed" ? o.level.seed : o.level.layout) = *s;
        } else if (key == "width") {
            o.level.width = JsonWhole(key, value);
        } else if (key == "height") {
            o.level.height = JsonWhole(key, value);
        } else if (key == "paths") {
            o.level.paths = JsonWhole(key, value);
        } else if (key == "extra") {
            o.level.extra = JsonWhole(key, value);
        } else if (key == "locked") {
            o.level.locked = JsonWhole(key, value);
        } else if (key == "hidden") {
            o.level.hidden = JsonWhole(key, value);
        } else if (key == "offsets") {
            const auto* list = std::get_if<JsonValue::Array>(&value.value);
            if (!list) {
                throw UsageError{std::string("params-json: \"offsets\" must be a list, not ") + value.KindName()};
            }
            // The list replaces what the field held before and is not appended to it.
            o.level.offsets.clear();
            for (const JsonValue& item : *list) {
                // Each item is reported under the name of the list, as it has no key of its own.
                o.level.offsets.push_back(JsonWhole("offsets", item));
            }
        } else if (key == "id" || key == "world" || key == "difficulty") {
            // What `tuko-cli levels` adds to each level: fine to pass back in, not used here.
        } else {
            // Refused so that a misspelt key, such as "widht", does not leave the real one at its
            // default unnoticed.
            throw UsageError{"params-json: unknown key \"" + key + "\""};
        }
    }
}

// --- command line ---

Options ParseGenerate(const std::vector<std::string>& args)
{
    // Takes the arguments after the word generate. Each one is offered to the level options first;
    // what they do not know is matched against the flags of this tool.
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string levelError;
        if (const auto read = o.level.ReadFlag(args, i, levelError); read != tuko::LevelOptions::Read::NotALevelFlag) {
            if (read == tuko::LevelOptions::Read::Bad) {
                throw UsageError{levelError};
            }
            continue;
        }
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits --flag=value at the first equals sign only, so --params-json=a=b.json gives the
        // value a=b.json. The rfind from position 0 is a prefix test: an argument without the
        // leading dashes is left whole.
        if (const std::size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Takes the text after the equals sign if there was one, otherwise the next argument. The
        // second case moves i on, so the loop does not read the value as a flag; call it once per
        // flag.
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= args.size()) {
                throw UsageError{flag + ": missing value"};
            }
            return args[++i];
        };
        // Makes --no-shuffle=false an error; ignoring the value would do the opposite of what was
        // asked.
        const auto noValue = [&] {
            if (inlineValue) {
                throw UsageError{flag + " takes no value"};
            }
        };
        if (flag == "--params-json") {
            o.paramsJson = value();
        } else if (flag == "--no-shuffle") {
            noValue();
            o.shuffle = false;
        } else if (flag == "--max-steps") {
            const std::int64_t steps = ParseWhole(flag, value());
            // Must come before the cast: -1 would turn into 18446744073709551615, in effect no
            // limit at all. Zero is accepted.
            if (steps < 0) {
                throw UsageError{"--max-steps: must not be negative, got " + std::to_string(steps)};
            }
            o.maxSteps = static_cast<std::uint64_t>(steps);
        } else {
            // No value has been taken on this branch, so args[i] is still the argument as typed,
            // with any =value part.
            throw UsageError{"unknown option \"" + args[i] + "\""};
        }
    }
    // Done after the loop so that the result does not depend on the order of the flags. If
    // --params-json is repeated, only the last file is read.
    if (o.paramsJson) {
        if (o.level.anyFlag) {
            throw UsageError{"--params-json cannot be combined with the level parameter flags"};
        }
        LoadParamsJson(o);
    }
    return o;
}

// Authoring errors the game would only notice as a broken level, refused up front.
tuko::LevelParameters Validate(const Options& o)
{
    std::string error;
    // The prefix follows the source of the values, so that messages can name a flag or a key of
    // the file.
    std::optional<tuko::LevelParameters> parameters = o.level.ToParameters(error, o.paramsJson ? "params-json: " : "--");
    if (!parameters) {
        throw UsageError{error};
    }
    return *parameters;
}

// Validates first, so bad parameters throw before any search begins. The one budget covers the
// whole generation, and an empty result is reported as the step limit.
int Generate(const Options& o)
{
    const tuko::LevelParameters p = Validate(o);
    tuko::SearchStepBudget budget(o.maxSteps);
    std::optional<tuko::Puzzle> board = tuko::tools::GenerateBoard(p, o.shuffle, &budget);
    if (!board) {
        // Standard output gets a JSON object in this case too, so a program reading it has
        // something to parse; the explanation for people goes to the error output.
        std::cout << "{\"error\":\"step limit\"}\n";
        std::cerr << "tuko-cli: the level cannot be routed: no route of the required lengths within "
                  << budget.Limit << " search steps (--max-steps sets the bound)\n";
        return kExitStepLimit;
    }
    std::cout << tuko::tools::BoardJson(*board) << '\n';
    // Output is buffered, so a full disk or a closed pipe may show only on the flush. The stream
    // is tested after it, and a board that was not written does not end with exit code 0.
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailure;
}

}  // namespace

// Picks the command and is the one place where exceptions become exit codes. The words for help
// and version are looked at only in first position.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) {
            std::cerr << "tuko-cli: missing command (try 'tuko-cli --help')\n";
            return kExitUsage;
        }
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            std::cout << kUsage;
            return kExitOk;
        }
        if (args[0] == "--version") {
            std::cout << tuko::engine::VersionLine("tuko-cli") << '\n';
            return kExitOk;
        }
        if (tuko::tools::IsPrefsCommand(args)) {
            return tuko::tools::RunPrefsCommand(args, std::cin, std::cout, std::cerr);
        }
        // Has to come before the test for generate, because generate --level ID is a level command
        // too. A generate without --level goes on to the code below.
        if (tuko::tools::IsLevelCommand(args)) {
            return tuko::tools::RunLevelCommand(args, std::cout, std::cerr);
        }
        if (args[0] != "generate") {
            std::cerr << "tuko-cli: unknown command \"" << args[0] << "\" (try 'tuko-cli --help')\n";
            return kExitUsage;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Looked for before parsing, so help is printed even when other options are wrong or
        // incomplete.
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            std::cout << kUsage;
            return kExitOk;
        }
        return Generate(ParseGenerate(rest));
    } catch (const UsageError& e) {
        std::cerr << "tuko-cli: " << e.message << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        // Whatever else the libraries throw, such as running out of memory, ends as a plain
        // failure and not as bad usage.
        std::cerr << "tuko-cli: " << e.what() << '\n';
        return kExitFailure;
    }
}
