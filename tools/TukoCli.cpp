// tuko-cli: generates a level's board from its parameters and prints it as JSON.
// It runs the rules without a scene or frames and never touches the player's data.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BoardJson.h"
#include "GenerateBoard.h"
#include "JsonReader.h"
#include "LevelCommands.h"
#include "PrefsCommand.h"
#include "puzzle/LevelParametersCheck.h"

namespace {

using tuko::tools::JsonValue;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStepLimit = 3;
constexpr int kMaxSide = 99;  // columns and rows: far beyond any island, small enough to stay quick

const char* kUsage =
    "Usage: tuko-cli generate --seed TEXT --width W --height H --layout TEXT [options]\n"
    "       tuko-cli generate --params-json FILE|- [--no-shuffle] [--max-steps N]\n"
    "       tuko-cli levels | validate | suggest | generate --level ID   (tuko-cli validate --help)\n"
    "       tuko-cli prefs show [--data-dir DIR]   (the player's saved progress and settings)\n"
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
    "  --max-steps N      stop after N route-search steps in total\n"
    "\n"
    "Exit status: 0 board printed, 2 bad arguments, 3 step limit reached.\n";

struct UsageError {
    std::string message;
};

struct Options {
    std::optional<std::string> seed;
    std::optional<std::int64_t> width, height;
    std::optional<std::string> layout;
    std::int64_t paths = 3;
    std::int64_t extra = 0;
    std::int64_t locked = 0;
    std::int64_t hidden = 0;
    std::vector<std::int64_t> offsets{0, 0, 0};
    bool anyParameterFlag = false;
    std::optional<std::string> paramsJson;
    bool shuffle = true;
    std::optional<std::uint64_t> maxSteps;
};

std::int64_t ParseWhole(std::string_view what, std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec == std::errc::invalid_argument || p != digits.data() + digits.size()) {
        throw UsageError{std::string(what) + ": expected a whole number, got \"" + std::string(text) + "\""};
    }
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw UsageError{std::string(what) + ": " + std::string(text) + " is out of range"};
    }
    return value;
}

std::vector<std::int64_t> ParseOffsets(std::string_view what, std::string_view text)
{
    std::vector<std::int64_t> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        values.push_back(ParseWhole(what, text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return values;
}

// --- parameters file ---

std::int64_t JsonWhole(const std::string& key, const JsonValue& v)
{
    const auto* number = std::get_if<JsonValue::Number>(&v.value);
    if (!number) {
        throw UsageError{"params-json: \"" + key + "\" must be a whole number, not " + v.KindName()};
    }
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
            (key == "seed" ? o.seed : o.layout) = *s;
        } else if (key == "width") {
            o.width = JsonWhole(key, value);
        } else if (key == "height") {
            o.height = JsonWhole(key, value);
        } else if (key == "paths") {
            o.paths = JsonWhole(key, value);
        } else if (key == "extra") {
            o.extra = JsonWhole(key, value);
        } else if (key == "locked") {
            o.locked = JsonWhole(key, value);
        } else if (key == "hidden") {
            o.hidden = JsonWhole(key, value);
        } else if (key == "offsets") {
            const auto* list = std::get_if<JsonValue::Array>(&value.value);
            if (!list) {
                throw UsageError{std::string("params-json: \"offsets\" must be a list, not ") + value.KindName()};
            }
            o.offsets.clear();
            for (const JsonValue& item : *list) {
                o.offsets.push_back(JsonWhole("offsets", item));
            }
        } else if (key == "id" || key == "world" || key == "difficulty") {
            // What `tuko-cli levels` adds to each level: fine to pass back in, not used here.
        } else {
            throw UsageError{"params-json: unknown key \"" + key + "\""};
        }
    }
}

// --- command line ---

Options ParseGenerate(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= args.size()) {
                throw UsageError{flag + ": missing value"};
            }
            return args[++i];
        };
        const auto noValue = [&] {
            if (inlineValue) {
                throw UsageError{flag + " takes no value"};
            }
        };
        if (flag == "--seed") {
            o.seed = value();
            o.anyParameterFlag = true;
        } else if (flag == "--width") {
            o.width = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--height") {
            o.height = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--layout") {
            o.layout = value();
            o.anyParameterFlag = true;
        } else if (flag == "--paths") {
            o.paths = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--extra") {
            o.extra = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--locked") {
            o.locked = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--hidden") {
            o.hidden = ParseWhole(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--offsets") {
            o.offsets = ParseOffsets(flag, value());
            o.anyParameterFlag = true;
        } else if (flag == "--params-json") {
            o.paramsJson = value();
        } else if (flag == "--no-shuffle") {
            noValue();
            o.shuffle = false;
        } else if (flag == "--max-steps") {
            const std::int64_t steps = ParseWhole(flag, value());
            if (steps < 0) {
                throw UsageError{"--max-steps: must not be negative, got " + std::to_string(steps)};
            }
            o.maxSteps = static_cast<std::uint64_t>(steps);
        } else {
            throw UsageError{"unknown option \"" + args[i] + "\""};
        }
    }
    if (o.paramsJson) {
        if (o.anyParameterFlag) {
            throw UsageError{"--params-json cannot be combined with the level parameter flags"};
        }
        LoadParamsJson(o);
    }
    return o;
}

// Authoring errors the game would only notice as a broken level, refused up front.
tuko::LevelParameters Validate(const Options& o)
{
    const std::string from = o.paramsJson ? "params-json: " : "--";
    if (!o.seed) {
        throw UsageError{"missing " + from + "seed"};
    }
    if (!o.width) {
        throw UsageError{"missing " + from + "width"};
    }
    if (!o.height) {
        throw UsageError{"missing " + from + "height"};
    }
    if (!o.layout) {
        throw UsageError{"missing " + from + "layout"};
    }
    const auto range = [&](const char* name, std::int64_t v, std::int64_t lo, std::int64_t hi) {
        if (v < lo || v > hi) {
            throw UsageError{from + name + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                             std::to_string(hi)};
        }
    };
    range("width", *o.width, 0, kMaxSide);
    range("height", *o.height, 0, kMaxSide);
    range("paths", o.paths, 0, 3);
    range("locked", o.locked, 0, std::numeric_limits<std::int32_t>::max());
    range("hidden", o.hidden, 0, std::numeric_limits<std::int32_t>::max());
    if (o.offsets.size() != 3) {
        throw UsageError{from + "offsets: expected 3 values (one per waterway pair), got " +
                         std::to_string(o.offsets.size())};
    }
    for (std::int64_t v : o.offsets) {
        range("offsets", v, -1000, 1000);
    }
    range("extra", o.extra, -1000, 1000);

    tuko::LevelParameters p;
    p.Seed = *o.seed;
    p.Width = static_cast<std::int32_t>(*o.width);
    p.Height = static_cast<std::int32_t>(*o.height);
    p.Layout = *o.layout;
    p.PathCount = static_cast<std::int32_t>(o.paths);
    p.ExtraPathLength = static_cast<std::int32_t>(o.extra);
    p.LockedTileCount = static_cast<std::int32_t>(o.locked);
    p.HiddenTileCount = static_cast<std::int32_t>(o.hidden);
    p.PathLengthOffsets = std::make_shared<std::vector<std::int32_t>>(o.offsets.begin(), o.offsets.end());

    if (const tuko::LevelParametersProblem problem = tuko::CheckLevelParameters(p); problem) {
        throw UsageError{from + problem.field + ": " + problem.message};
    }
    return p;
}

int Generate(const Options& o)
{
    const tuko::LevelParameters p = Validate(o);
    std::optional<tuko::SearchStepBudget> budget;
    if (o.maxSteps) {
        budget.emplace(*o.maxSteps);
    }
    std::optional<tuko::Puzzle> board = tuko::tools::GenerateBoard(p, o.shuffle, budget ? &*budget : nullptr);
    if (!board) {
        std::cout << "{\"error\":\"step limit\"}\n";
        return kExitStepLimit;
    }
    std::cout << tuko::tools::BoardJson(*board) << '\n';
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailure;
}

}  // namespace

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
            std::cout << "tuko-cli " TUKO_VERSION "\n";
            return kExitOk;
        }
        if (tuko::tools::IsPrefsCommand(args)) {
            return tuko::tools::RunPrefsCommand(args, std::cout, std::cerr);
        }
        if (tuko::tools::IsLevelCommand(args)) {
            return tuko::tools::RunLevelCommand(args, std::cout, std::cerr);
        }
        if (args[0] != "generate") {
            std::cerr << "tuko-cli: unknown command \"" << args[0] << "\" (try 'tuko-cli --help')\n";
            return kExitUsage;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            std::cout << kUsage;
            return kExitOk;
        }
        return Generate(ParseGenerate(rest));
    } catch (const UsageError& e) {
        std::cerr << "tuko-cli: " << e.message << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "tuko-cli: " << e.what() << '\n';
        return kExitFailure;
    }
}
