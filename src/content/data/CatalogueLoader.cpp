/*
 * Turns a folder of TOML files into one GameCatalogue, or into a list of mistakes and no
 * catalogue. LoadCatalogue parses each file, hands it to the matching reader and lets them all
 * append to one shared error list, so loading goes on after a mistake. Each parsed world gets a
 * WorldSource at the same index, which holds the file and line numbers that CrossCheck and
 * CheckRoutes put in their messages. Reading comes first, then the checks between files, then
 * routing, which starts only while the list is still empty.
 */
#include "content/data/CatalogueLoader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "content/data/LevelReading.h"
#include "content/data/LevelRouteCheck.h"
#include "content/data/ThemeReading.h"
#include "content/data/TomlFieldReader.h"
#include "content/data/WorldReading.h"

namespace tuko {

std::string DataError::ToString() const
{
    std::ostringstream out;
    out << file;
    if (line > 0) {
        out << ':' << line;
    }
    out << ": " << message;
    return out.str();
}

std::string CatalogueLoadResult::Report() const
{
    std::string text;
    for (const DataError& error : errors) {
        text += error.ToString();
        text += '\n';
    }
    return text;
}

namespace {

using detail::LineOf;
using detail::ParseFile;
using detail::ReadLevel;
using detail::ReadPresets;
using detail::ReadThemes;
using detail::ReadWorld;
using detail::ReadWorldHub;
using detail::TomlFieldReader;
using detail::WorldSource;

// Checks across files: ids, theme names, next worlds and the allowed lists.
void CrossCheck(std::vector<DataError>& errors, GameCatalogue& catalogue, const std::vector<WorldSource>& sources)
{
    // Level ids share one map across the tutorial and all worlds, because FindLevel looks a level
    // up by id alone and returns the first match. The text is where the id was first seen, for the
    // message about the second.
    std::unordered_map<std::int32_t, std::string> levelOwner;
    if (catalogue.tutorialLevel) {
        levelOwner[catalogue.tutorialLevel->Id()] = "the tutorial";
    }
    std::unordered_map<std::int32_t, std::string> worldOwner;
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        const WorldSource& source = sources[w];
        // An id of 0 is not entered, which also keeps it apart from the 0 that next_world uses for
        // "no world follows".
        if (world.id != 0) {
            // emplace leaves an existing entry alone, so `it` then points at the earlier owner. If
            // a.toml and b.toml both say id 2, the error is placed in b.toml and names a.toml.
            const auto [it, inserted] = worldOwner.emplace(world.id, source.file);
            if (!inserted) {
                errors.push_back({source.file, source.worldLine,
                                  "world: two worlds have the id " + std::to_string(world.id) + " (also " + it->second +
                                      ")"});
            }
        }
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            const auto& level = world.levels[l];
            const auto [it, inserted] = levelOwner.emplace(level->Id(), source.file);
            if (!inserted) {
                errors.push_back({source.file, source.levelLines[l],
                                  "level " + std::to_string(level->Id()) + ": two levels have this id (also in " +
                                      it->second + ")"});
            }
        }
        // Null for an empty theme name as well as an unknown one, but only the unknown name is
        // reported here.
        const ThemeDefinition* theme = world.theme.empty() ? nullptr : catalogue.FindTheme(world.theme);
        if (!world.theme.empty() && !theme) {
            errors.push_back({source.file, source.themeLine, "world: unknown theme id '" + world.theme + "'"});
        }
        // Without a theme there is nothing to compare the allowed lists with; checking them anyway
        // would add an error for each entry on top of the one real mistake.
        if (theme) {
            for (const std::string& reward : world.allowedRewards) {
                if (!theme->FindReward(reward)) {
                    errors.push_back({source.file, source.rewardsLine,
                                      "world: allowed reward '" + reward + "' is not a reward of theme '" +
                                          world.theme + "'"});
                }
            }
            for (const std::string& decoration : world.allowedDecorations) {
                if (!theme->FindDecoration(decoration)) {
                    errors.push_back({source.file, source.decorationsLine,
                                      "world: allowed decoration '" + decoration + "' is not a decoration of theme '" +
                                          world.theme + "'"});
                }
            }
        }
    }
    // A second pass, because next_world may name a world that comes later in the list: worldOwner
    // is complete only once the first loop has ended.
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        if (world.nextWorld != 0 && worldOwner.count(world.nextWorld) == 0) {
            errors.push_back({sources[w].file, sources[w].nextWorldLine,
                              "world: next_world " + std::to_string(world.nextWorld) + " is not a world of the catalogue"});
        }
        // A world that names itself passes the test above, since its own id is in worldOwner, so
        // it needs a test of its own.
        if (world.nextWorld != 0 && world.nextWorld == world.id) {
            errors.push_back({sources[w].file, sources[w].nextWorldLine, "world: next_world names the world itself"});
        }
    }
}

// A world file is named relative to the data folder and must stay inside it: the catalogue is
// authored text, and a name like "/etc/x" or "../../x" would read a file the game never shipped.
std::optional<std::string> OutsideDataFolder(const std::string& name)
{
    // Returns the problem as text, or nothing when the name is acceptable. It works on the text of
    // the path alone, so the file need not exist yet.
    const std::filesystem::path path(name);
    if (path.has_root_path()) {
        return "world file '" + name + "' is an absolute path; name it relative to the data folder";
    }
    // Normalising first folds inner ".." steps, so that only those that climb out remain in front:
    // "worlds/../a.toml" becomes "a.toml" and passes, "worlds/../../a.toml" becomes "../a.toml"
    // and is refused.
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        return "world file '" + name + "' lies outside the data folder";
    }
    return std::nullopt;
}

// The world files named by catalogue.toml, each with the line that names it.
std::vector<std::pair<std::string, int>> WorldFiles(TomlFieldReader& reader, const toml::table& root)
{
    std::vector<std::pair<std::string, int>> files;
    const toml::node* node = reader.Field(root, "worlds", "", true);
    if (!node) {
        return files;
    }
    const auto* array = node->as_array();
    if (!array) {
        reader.WrongType(*node, "worlds", "", "a list of texts");
        return files;
    }
    // A bad entry is reported and skipped, so the later ones are still checked. The order of the
    // list is kept, and it becomes the order of the catalogue's worlds.
    for (const toml::node& item : *array) {
        const auto* name = item.as_string();
        if (!name) {
            reader.WrongType(item, "worlds", "", "a list of texts");
            continue;
        }
        if (const auto problem = OutsideDataFolder(name->get())) {
            reader.Error(LineOf(item), "", *problem);
            continue;
        }
        files.emplace_back(name->get(), LineOf(item));
    }
    // Tests the list as written, not the accepted names: a list with only bad entries has had its
    // errors already.
    if (array->empty()) {
        reader.Error(LineOf(*node), "", "'worlds' names no world; the game needs at least one");
    }
    return files;
}

// Every level must route: the game has no way out of a board that can never be built.
void CheckRoutes(const GameCatalogue& catalogue, const std::string& catalogueFile, int tutorialLine,
                 const std::vector<WorldSource>& sources, std::uint64_t stepLimit, std::vector<DataError>& errors)
{
    // One checker serves all levels, with the same step limit given to it for the whole run.
    LevelRouteCheck check(stepLimit);
    const auto checkLevel = [&](const LevelData& level, const std::string& file, int line) {
        // Kept in a variable because the failure message must be made from the same parameters
        // that were just tried.
        const LevelParameters parameters = level.GetParameters();
        if (!check.Routes(parameters)) {
            errors.push_back({file, line, check.Failure(parameters)});
        }
    };
    if (catalogue.tutorialLevel) {
        checkLevel(*catalogue.tutorialLevel, catalogueFile, tutorialLine);
    }
    // Indexing sources by w and levelLines by l relies on both running parallel to the worlds and
    // their levels.
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            checkLevel(*world.levels[l], sources[w].file, sources[w].levelLines[l]);
        }
    }
}

}  // namespace

CatalogueLoadResult LoadCatalogue(const std::filesystem::path& dataDirectory, const CatalogueLoadOptions& options)
{
    CatalogueLoadResult result;
    // An alias, so that what the readers below append lands directly in the result.
    std::vector<DataError>& errors = result.errors;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dataDirectory / "catalogue.toml", ec)) {
        // One line that says where the game looked, rather than one per missing file.
        const char* named = std::getenv("TUKO_CONTENT_DIR");
        // The message blames the environment variable only if it is set, not empty and equal to
        // the folder in use; a caller may have passed some other folder.
        const bool fromEnvironment = named && *named && dataDirectory == std::filesystem::path(named);
        errors.push_back({dataDirectory.string(), 0,
                          fromEnvironment ? "no game data here (catalogue.toml is missing), in the folder "
                                            "TUKO_CONTENT_DIR names"
                                          : "no game data here (catalogue.toml is missing); set TUKO_CONTENT_DIR "
                                            "to the folder that holds it"});
        return result;
    }

    // Held locally until the end, so an early or failed exit leaves result.catalogue null and Ok()
    // false.
    auto catalogue = std::make_unique<GameCatalogue>();
    auto display = [&](const std::filesystem::path& relative) { return (dataDirectory / relative).string(); };

    // A file that fails to parse is passed over rather than ending the load, so mistakes in the
    // other files are reported in the same run.
    if (auto themes = ParseFile(dataDirectory / "themes.toml", display("themes.toml"), errors)) {
        TomlFieldReader reader(display("themes.toml"), errors);
        ReadThemes(reader, *themes, *catalogue);
    }
    if (auto presets = ParseFile(dataDirectory / "presets.toml", display("presets.toml"), errors)) {
        TomlFieldReader reader(display("presets.toml"), errors);
        ReadPresets(reader, *presets, *catalogue);
    }

    std::vector<WorldSource> sources;
    const std::string catalogueFile = display("catalogue.toml");
    std::size_t worldFileCount = 0;
    int tutorialLine = 0;
    std::optional<toml::table> catalogueRoot = ParseFile(dataDirectory / "catalogue.toml", catalogueFile, errors);
    // Points into catalogueRoot, which has to stay alive beyond this block because the world hub
    // is read from it further down.
    if (auto* root = catalogueRoot ? &*catalogueRoot : nullptr) {
        TomlFieldReader reader(catalogueFile, errors);
        reader.CheckKeys(*root, "", {"worlds", "tutorial", "world_hub"});
        if (const toml::table* tutorial = reader.Table(*root, "tutorial", "", true)) {
            // The tutorial has no tile on a hub, hence no "hub" key and no cell to fill in.
            catalogue->tutorialLevel = ReadLevel(reader, *tutorial, "tutorial level", false, nullptr);
            tutorialLine = LineOf(*tutorial);
        }
        const auto worldFiles = WorldFiles(reader, *root);
        worldFileCount = worldFiles.size();
        for (const auto& [worldFile, line] : worldFiles) {
            const std::string worldDisplay = display(worldFile);
            // The error belongs to the line of catalogue.toml that names the file, since the
            // missing file has no lines to point at.
            if (!std::filesystem::is_regular_file(dataDirectory / worldFile, ec)) {
                reader.Error(line, "", "world file '" + worldFile + "' is missing");
                continue;
            }
            if (auto worldRoot = ParseFile(dataDirectory / worldFile, worldDisplay, errors)) {
                TomlFieldReader worldReader(worldDisplay, errors);
                WorldData world;
                world.file = worldDisplay;
                WorldSource source;
                source.file = worldDisplay;
                ReadWorld(worldReader, *worldRoot, world, source);
                // World and source are added together or not at all. Adding one without the other
                // would shift the indices, and later errors would name the wrong file.
                catalogue->worlds.push_back(std::move(world));
                sources.push_back(source);
            }
        }
    }
    // Takes the number of accepted file names, not worlds.size(), which is smaller when a file is
    // missing or unparsable: with three names and one broken file this passes 3 while worlds holds
    // 2.
    if (catalogueRoot) {
        TomlFieldReader reader(catalogueFile, errors);
        ReadWorldHub(reader, *catalogueRoot, *catalogue, worldFileCount);
    }
    CrossCheck(errors, *catalogue, sources);
    // Routing is only worth trying on levels that read cleanly.
    if (errors.empty()) {
        CheckRoutes(*catalogue, catalogueFile, tutorialLine, sources, options.searchStepLimit, errors);
    }

    // Tested again because CheckRoutes may have added errors since the last test.
    if (errors.empty()) {
        result.catalogue = std::move(catalogue);
    }
    return result;
}

}  // namespace tuko
