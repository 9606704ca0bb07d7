/*
 * Reads one world's table into its data, and the hub that joins the worlds into the catalogue.
 * ReadWorld takes the plain fields first, then the levels, then the world's own hub, since the
 * hub's cells and paths are checked against the levels already read. The lists of levels, level
 * cells and level lines grow together, so one index means the same level in all three.
 * ReadWorldHub looks its path ends up in the catalogue, so the worlds must be there before it
 * runs.
 */
#include "content/data/WorldReading.h"

#include <algorithm>
#include <array>
#include <limits>

#include "content/data/LevelReading.h"

namespace tuko::detail {

namespace {

// The names a world's "story" may take, matched exactly, including upper and lower case.
constexpr std::array<const char*, 7> StoryGroupNames = {"Intro",       "EndOfWorld1", "EndOfWorld2", "EndOfWorld3",
                                                        "EndOfWorld4", "EndOfWorld5", "Outro"};

// Expects the world's levels and their cells to be filled in already; levelLines holds the line of
// each level at the same index.
void ReadHub(TomlFieldReader& reader, const toml::table& table, WorldData& world,
             const std::vector<int>& levelLines)
{
    const std::string where = "hub";
    reader.CheckKeys(table, where, {"entry", "exit", "scenery", "paths"});
    reader.CellField(table, "entry", world.hub.entry, where, true);
    reader.CellField(table, "exit", world.hub.exit, where, true);
    // Scenery is optional, so the node is fetched directly and its absence is no error.
    if (const toml::node* node = table.get("scenery")) {
        if (const auto* array = node->as_array()) {
            for (const toml::node& item : *array) {
                HexCoordinates cell;
                if (reader.Cell(item, "scenery", cell, where)) {
                    world.hub.scenery.push_back(cell);
                }
            }
        } else {
            reader.WrongType(*node, "scenery", where, "a list of cells");
        }
    }

    // Two hub tiles on one cell would hide one under the other.
    std::map<std::pair<int, int>, std::string> taken;
    // emplace leaves an existing entry alone and returns it, so the first tile keeps the cell and
    // the message can name it. With the exit on [2, 0] and level 101 there too, the error reads
    // "level 101 stands on cell [2, 0], which the exit tile already takes".
    auto claim = [&](HexCoordinates cell, const std::string& what, int line) {
        const auto key = std::make_pair(cell.Q, cell.R);
        const auto [it, inserted] = taken.emplace(key, what);
        if (!inserted) {
            reader.Error(line, where,
                         what + " stands on cell [" + std::to_string(cell.Q) + ", " + std::to_string(cell.R) +
                             "], which " + it->second + " already takes");
        }
    };
    // The order of the claims decides which tile is reported: entry, exit, levels, then scenery.
    // Scenery placed on a level's cell is therefore the one at fault in the message.
    if (table.get("entry")) {
        claim(world.hub.entry, "the entry tile", LineOf(*table.get("entry")));
    }
    if (table.get("exit")) {
        claim(world.hub.exit, "the exit tile", LineOf(*table.get("exit")));
    }
    for (std::size_t i = 0; i < world.levels.size() && i < world.hub.levelCells.size(); ++i) {
        claim(world.hub.levelCells[i], "level " + std::to_string(world.levels[i]->Id()), levelLines[i]);
    }
    for (const HexCoordinates& cell : world.hub.scenery) {
        // The stored cells carry no line, so the error points at the scenery list as a whole.
        claim(cell, "a scenery tile", LineOf(*table.get("scenery")));
    }

    const toml::node* pathsNode = reader.Field(table, "paths", where, true);
    if (!pathsNode) {
        return;
    }
    const auto* paths = pathsNode->as_array();
    if (!paths) {
        reader.WrongType(*pathsNode, "paths", where, "a list of tile pairs");
        return;
    }
    // Turns one end of a path into a tile reference and writes it only on success. A level is
    // referred to by its id, not by its place in the list.
    auto readEnd = [&](const toml::node& node, HubTileRef& out) {
        if (const auto* text = node.as_string()) {
            if (text->get() == "entry") {
                out = {HubTileRef::Kind::Entry, 0};
                return true;
            }
            if (text->get() == "exit") {
                out = {HubTileRef::Kind::Exit, 0};
                return true;
            }
            reader.Error(LineOf(node), where,
                         "a path leads to '" + text->get() + "'; path ends are \"entry\", \"exit\" or a level id");
            return false;
        }
        if (node.is_integer()) {
            std::int32_t id = 0;
            if (!reader.AsInt(node, "paths", id, where)) {
                return false;
            }
            // Only levels of this world count, and only those already read, which is why ReadWorld
            // leaves the hub until after them.
            const bool exists = std::any_of(world.levels.begin(), world.levels.end(),
                                            [id](const auto& level) { return level->Id() == id; });
            if (!exists) {
                reader.Error(LineOf(node), where,
                             "a path leads to level " + std::to_string(id) + ", which this world does not have");
                return false;
            }
            out = {HubTileRef::Kind::Level, id};
            return true;
        }
        reader.Error(LineOf(node), where, "path ends are \"entry\", \"exit\" or a level id");
        return false;
    };
    for (const toml::node& item : *paths) {
        const auto* pair = item.as_array();
        if (!pair || pair->size() != 2) {
            reader.Error(LineOf(item), where, "a path must name two tiles, e.g. [\"entry\", 101]");
            continue;
        }
        HubPathData path;
        // Both ends are read before either result is tested, so a path with two bad ends gets both
        // errors at once.
        const bool fromOk = readEnd((*pair)[0], path.from);
        const bool toOk = readEnd((*pair)[1], path.to);
        if (fromOk && toOk) {
            if (path.from == path.to) {
                reader.Error(LineOf(item), where, "a path joins a tile to itself");
                continue;
            }
            world.hub.paths.push_back(path);
        }
    }
}

}  // namespace

void ReadWorld(TomlFieldReader& reader, const toml::table& root, WorldData& world, WorldSource& source)
{
    reader.CheckKeys(root, "world",
                     {"id", "name", "theme", "next_world", "story", "allowed_rewards", "allowed_decorations", "hub",
                      "levels"});
    // The upper bound is the largest value of the type, so in effect only ids below 1 are refused.
    reader.IntInRange(root, "id", world.id, "world", true, 1, std::numeric_limits<std::int32_t>::max());
    reader.String(root, "name", world.name, "world", true);
    // The line is taken only after a successful read, when the key is known to exist and get
    // cannot return null. The fields below follow the same pattern.
    if (reader.String(root, "theme", world.theme, "world", true)) {
        source.themeLine = LineOf(*root.get("theme"));
    }
    // Optional: without the key, nextWorld keeps the value it came with and no line is stored.
    if (reader.Int(root, "next_world", world.nextWorld, "world", false)) {
        source.nextWorldLine = LineOf(*root.get("next_world"));
    }
    // The name is looked up only if the text was read, so a missing story is not also reported as
    // unknown.
    if (reader.String(root, "story", world.story, "world", true) &&
        std::find(StoryGroupNames.begin(), StoryGroupNames.end(), world.story) == StoryGroupNames.end()) {
        reader.Error(LineOf(*root.get("story")), "world",
                     "unknown story group '" + world.story + "'; use EndOfWorld1 .. EndOfWorld5 or Outro");
    }
    if (reader.StringList(root, "allowed_rewards", world.allowedRewards, "world", true)) {
        source.rewardsLine = LineOf(*root.get("allowed_rewards"));
    }
    if (reader.StringList(root, "allowed_decorations", world.allowedDecorations, "world", true)) {
        source.decorationsLine = LineOf(*root.get("allowed_decorations"));
    }
    // Asks only whether the key is present, so the line is kept even when the id itself was
    // refused.
    if (root.get("id")) {
        source.worldLine = LineOf(*root.get("id"));
    }

    std::vector<int>& levelLines = source.levelLines;
    for (const toml::table* table : reader.Tables(root, "levels", "world", true)) {
        HexCoordinates cell;
        const std::string where = "level #" + std::to_string(levelLines.size() + 1);
        // A level that could not be read is left out of all three lists together. Adding to just
        // one of them would shift the cells and lines of the levels after it.
        if (auto level = ReadLevel(reader, *table, where, true, &cell)) {
            world.levels.push_back(std::move(level));
            world.hub.levelCells.push_back(cell);
            levelLines.push_back(LineOf(*table));
        }
    }
    if (const toml::table* hub = reader.Table(root, "hub", "world", true)) {
        ReadHub(reader, *hub, world, levelLines);
    }
}

// The world hub of catalogue.toml: one cell per world in play order, paths by world id.
void ReadWorldHub(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue, std::size_t worldCount)
{
    const std::string where = "world_hub";
    const toml::table* hub = reader.Table(root, "world_hub", "", true);
    if (!hub) {
        return;
    }
    reader.CheckKeys(*hub, where, {"tiles", "paths"});
    if (const toml::node* tiles = reader.Field(*hub, "tiles", where, true)) {
        if (const auto* list = tiles->as_array()) {
            for (const toml::node& item : *list) {
                HexCoordinates cell;
                if (reader.Cell(item, "tiles", cell, where)) {
                    // A cell used twice is reported but still added, so the cells after it keep
                    // their place in play order.
                    if (std::find(catalogue.worldHub.worldCells.begin(), catalogue.worldHub.worldCells.end(), cell) !=
                        catalogue.worldHub.worldCells.end()) {
                        reader.Error(LineOf(item), where, "two world tiles stand on one cell");
                    }
                    catalogue.worldHub.worldCells.push_back(cell);
                }
            }
            // Counts the items as written, not the cells accepted, so a malformed cell does not
            // also cause an error about the number of tiles.
            if (list->size() != worldCount) {
                reader.Error(LineOf(*tiles), where,
                             "'tiles' has " + std::to_string(list->size()) + " cells for " +
                                 std::to_string(worldCount) + " worlds; give one per world, in play order");
            }
        } else {
            reader.WrongType(*tiles, "tiles", where, "a list of cells");
        }
    }
    const toml::node* paths = reader.Field(*hub, "paths", where, true);
    if (!paths) {
        return;
    }
    const auto* list = paths->as_array();
    if (!list) {
        reader.WrongType(*paths, "paths", where, "a list of world id pairs");
        return;
    }
    for (const toml::node& item : *list) {
        const auto* pair = item.as_array();
        if (!pair || pair->size() != 2 || !(*pair)[0].is_integer() || !(*pair)[1].is_integer()) {
            reader.Error(LineOf(item), where, "a path must name two world ids, e.g. [1, 2]");
            continue;
        }
        std::int32_t from = 0;
        std::int32_t to = 0;
        // Both items are known to be integers by now, so this fails only for a number beyond 32
        // bits, which AsInt has reported.
        if (!reader.AsInt((*pair)[0], "paths", from, where) || !reader.AsInt((*pair)[1], "paths", to, where)) {
            continue;
        }
        bool ok = true;
        // Both ids are looked up even if the first is unknown: [8, 9] with neither world in the
        // catalogue gives two errors, and the path is dropped.
        for (const std::int32_t id : {from, to}) {
            if (!catalogue.FindWorld(id)) {
                reader.Error(LineOf(item), where,
                             "a path leads to world " + std::to_string(id) + ", which the catalogue does not have");
                ok = false;
            }
        }
        if (ok) {
            catalogue.worldHub.paths.emplace_back(from, to);
        }
    }
}

}  // namespace tuko::detail
