/*
 * Implements the two prefs subcommands, one that prints the player's preference file as JSON and
 * one that deletes it. RunPrefsCommand checks the arguments before it touches the disk, works out
 * the file's path, then hands it to Show or Reset. Both look at the file's status first and act
 * only on a regular file, and they report through the streams passed in and an exit code. Show
 * parses the whole file before it prints, so a damaged file puts nothing on the normal output.
 */
#include "PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "BoardJson.h"
#include "engine/prefs/PreferenceStore.h"

namespace tuko::tools {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

constexpr int kExitOk = 0;
// Reset's code when the file is still there afterwards: the player declined, it is not a regular
// file, or the deletion failed.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char* kPrefsUsage =
    "Usage: tuko-cli prefs show [--data-dir DIR]\n"
    "       tuko-cli prefs reset [--data-dir DIR] [--yes]\n"
    "The player's preference file (DIR/prefs; by default in $TUKO_DATA_DIR, else\n"
    "$XDG_DATA_HOME/tuko, else ~/.local/share/tuko) holds progress and settings.\n"
    "show prints it as one JSON object: every key with its type (int, float, string) and value,\n"
    "and only reads the file. reset deletes it, after asking (--yes: without asking), so the game\n"
    "starts over as on its first start.\n";

std::string FloatJson(float value)
{
    if (!std::isfinite(value)) {
        return "null";  // JSON has no spelling for these; the type still says float
    }
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "null";
}

std::string ValueJson(const PreferenceStore::Value& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return R"({"type":"int","value":)" + std::to_string(*i) + "}";
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return R"({"type":"float","value":)" + FloatJson(*f) + "}";
    }
    // The string is what remains after the two tests above; a further type in Value would need its
    // own branch, or std::get throws here.
    return R"({"type":"string","value":)" + JsonString(std::get<std::string>(value)) + "}";
}

int Show(const fs::path& file, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        err << "tuko-cli: prefs show: there is no preference file at " << file.string() << "\n";
        return kExitUsage;
    }
    // Never opened when it is not a plain file: a named pipe would block the read for good.
    if (!fs::is_regular_file(status)) {
        err << "tuko-cli: prefs show: " << file.string() << " is not a regular file\n";
        return kExitUsage;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it ends here and not as an
    // empty file in the parser.
    if (!in && !in.eof()) {
        err << "tuko-cli: prefs show: " << file.string() << " cannot be read\n";
        return kExitUsage;
    }
    std::string problem;
    const auto values = PreferenceStore::Parse(text, problem);
    if (!values) {
        err << "tuko-cli: prefs show: " << file.string() << " is damaged: " << problem << "\n";
        return kExitUsage;
    }
    std::string json = "{";
    for (const auto& [key, value] : *values) {
        // A size of 1 means only the opening brace is there, so the first key gets no comma. A
        // file without keys prints {}.
        json += (json.size() > 1 ? "," : "") + JsonString(key) + ":" + ValueJson(value);
    }
    out << json << "}\n";
    return kExitOk;
}

int Reset(const fs::path& file, bool yes, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        out << "There is no preference file at " << file.string() << ": nothing to reset.\n";
        // Nothing to delete counts as success, so reset can be repeated; show treats the same
        // missing file as an error.
        return kExitOk;
    }
    if (!fs::is_regular_file(status)) {
        err << "tuko-cli: prefs reset: " << file.string() << " is not a regular file; it was left alone\n";
        return kExitRefused;
    }
    if (!yes) {
        // Flushed so the question is visible before getline blocks.
        out << "Delete all progress and settings in " << file.string() << "? [y/N] " << std::flush;
        std::string answer;
        // At the end of input the answer stays empty, which counts as no.
        std::getline(in, answer);
        if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes") {
            out << "Nothing was deleted.\n";
            return kExitRefused;
        }
    }
    if (!fs::remove(file, ec)) {
        err << "tuko-cli: prefs reset: " << file.string() << " could not be deleted: " << ec.message() << "\n";
        return kExitRefused;
    }
    out << "Progress and settings deleted; the next start is a first start.\n";
    return kExitOk;
}

}  // namespace

bool IsPrefsCommand(const std::vector<std::string>& args) { return !args.empty() && args[0] == "prefs"; }

int RunPrefsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out << kPrefsUsage;
        return kExitOk;
    }
    if (args.size() < 2 || (args[1] != "show" && args[1] != "reset")) {
        err << "tuko-cli: prefs wants the command show or reset (tuko-cli prefs --help)\n";
        return kExitUsage;
    }
    const std::string& command = args[1];
    fs::path folder;
    bool yes = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        // An empty folder name is refused like a missing one, so an empty folder after the loop
        // can only mean the option was not given.
        if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            folder = args[++i];
        } else if (args[i] == "--data-dir") {
            err << "tuko-cli: prefs " << command << ": --data-dir wants a folder\n";
            return kExitUsage;
        } else if (args[i] == "--yes" && command == "reset") {
            // With show, --yes falls through to the unknown-option error.
            yes = true;
        } else {
            err << "tuko-cli: prefs " << command << ": unknown option \"" << args[i] << "\"\n";
            return kExitUsage;
        }
    }
    const fs::path file = (folder.empty() ? PreferenceStore::DefaultFolder() : folder) / "prefs";
    return command == "show" ? Show(file, out, err) : Reset(file, yes, in, out, err);
}

}  // namespace tuko::tools
