// The level tool's catalogue commands: list, generate, validate and suggest levels.

#include "LevelCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "BoardJson.h"
#include "GenerateBoard.h"
#include "content/data/CatalogueLoader.h"

namespace tuko::tools {

namespace {

// Failure covers levels that do not validate and output that could not be written. Usage also
// covers a catalogue that did not load. The step limit has its own code, so a script can tell an
// unroutable level from a mistyped command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStepLimit = 3;

const char* kLevelUsage =
    "Usage: tuko-cli levels [--data DIR]\n"
    "       tuko-cli generate --level ID [--data DIR] [--no-shuffle] [--max-steps N]\n"
    "       tuko-cli validate [--data DIR] [--max-steps N] [--time-limit-ms MS]\n"
    "       tuko-cli suggest --preset N --seeds K [--prefix TEXT] [--tutorial] [--data DIR] [--max-steps N]\n"
    "\n"
    "levels    prints every level of the catalogue as a JSON list (the keys --params-json reads,\n"
    "          plus id, world and difficulty)\n"
    "validate  generates every level and checks that it routes within the step limit, starts\n"
    "          unsolved, has a hint and needs at least two swaps, that it generates within the\n"
    "          time limit (default 50 ms; 0 reports without judging) and that the tutorial's\n"
    "          lesson can run; prints a table and exits 1 on any failure\n"
    "suggest   tries K seeds on difficulty preset N (1..6) and lists those that validate\n"
    "          (with --tutorial: those that also carry the tutorial's lesson)\n"
    "\n"
    "The data folder defaults to $TUKO_CONTENT_DIR or the game's data/ folder.\n";

// Thrown by the flag parsing and by the commands themselves; RunLevelCommand turns it into one
// line on err and the usage exit code.
struct UsageError {
    std::string message;
};

// The parsed command line: options that carry a value, and bare switches that are either present
// or not.
struct Flags {
    std::map<std::string, std::string> values;
    std::set<std::string> switches;

    // Returns null for an option that was not given. The pointer refers into the map, so it is
    // good only as long as these Flags are.
    const std::string* Get(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
};

// Each command passes the options it knows, and anything else is refused. The argument after a
// valued option is taken as its value whatever it looks like, so "--data --no-shuffle" names a
// folder. A valued option may appear once; repeating a switch changes nothing.
Flags ParseFlags(const std::vector<std::string>& args, const std::set<std::string>& valued,
                 const std::set<std::string>& switches)
{
    Flags flags;
    // Starts at 1 because args[0] is the command name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (valued.count(flag)) {
            if (i + 1 >= args.size()) {
                throw UsageError{flag + ": missing value"};
            }
            if (!flags.values.emplace(flag, args[i + 1]).second) {
                throw UsageError{flag + " given twice"};
            }
            ++i;
        } else if (switches.count(flag)) {
            flags.switches.insert(flag);
        } else {
            throw UsageError{"unknown option \"" + flag + "\" for " + args[0]};
        }
    }
    return flags;
}

// Reads an option as a whole number between min and max, both included. The fallback is returned
// as it is, without a range check.
std::int64_t Whole(const Flags& flags, const std::string& name, std::int64_t fallback, std::int64_t min,
                   std::int64_t max)
{
    const std::string* text = flags.Get(name);
    if (!text) {
        return fallback;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up: for "12x" the parse stops at the x and is refused. Empty
    // text and numbers too large for 64 bits fail through ec.
    if (ec != std::errc() || end != text->data() + text->size()) {
        throw UsageError{name + ": expected a whole number, got \"" + *text + "\""};
    }
    if (value < min || value > max) {
        throw UsageError{name + ": " + *text + " is outside " + std::to_string(min) + ".." + std::to_string(max)};
    }
    return value;
}

// Loads the catalogue or explains why not; the tool never works on half-read data.
std::unique_ptr<GameCatalogue> Load(const Flags& flags, std::ostream& err)
{
    const std::filesystem::path dir = flags.Get("--data") ? std::filesystem::path(*flags.Get("--data"))
                                                          : DefaultDataDirectory();
    CatalogueLoadResult result = LoadCatalogue(dir);
    // Mistakes go to err, which keeps out free for the JSON that levels and generate print.
    if (!result.Ok()) {
        err << result.Report();
        err << "tuko-cli: the data in " << dir.string() << " has " << result.errors.size() << " mistake"
            << (result.errors.size() == 1 ? "" : "s") << '\n';
    }
    return std::move(result.catalogue);
}

// Points into the catalogue without owning the level, so the catalogue must outlive it.
struct CatalogueLevel {
    const LevelData* level;
    std::string world;  // "tutorial" or the world id
};

// Lists the tutorial first, then the worlds in catalogue order. Validate depends on a fixed order
// when it blames the later of two equal levels.
std::vector<CatalogueLevel> AllLevels(const GameCatalogue& catalogue)
{
    std::vector<CatalogueLevel> levels;
    levels.push_back({catalogue.tutorialLevel.get(), "tutorial"});
    for (const WorldData& world : catalogue.worlds) {
        for (const auto& level : world.levels) {
            levels.push_back({level.get(), std::to_string(world.id)});
        }
    }
    return levels;
}

// A board built as the game builds it, timed, with the search steps it took.
struct Generation {
    SearchStepBudget budget;
    std::optional<Puzzle> board;
    double milliseconds = 0.0;

    // The budget belongs to one generation, so the steps read from it afterwards are those of a
    // single run.
    explicit Generation(std::uint64_t maxSteps) : budget(maxSteps) {}

    // Returns false when the generator does not finish. The time is set in either case, and it
    // includes the shuffle and the solved check that GenerateBoard does. The steady clock keeps
    // changes to the system time out of it.
    bool Run(const LevelParameters& parameters, bool shuffle)
    {
        const auto begin = std::chrono::steady_clock::now();
        board = GenerateBoard(parameters, shuffle, &budget);
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        return board.has_value();
    }
};

// Pairs the hash of each selectable tile with the hash its cell wants, as input for MinimumSwaps.
// Tiles that cannot be selected are left out, since no swap could put them right; one with the
// wrong hash raises the flag instead. The flag is never cleared here, so the caller must start it
// at false, and it may be null.
std::vector<std::pair<std::int32_t, std::int32_t>> Arrangement(const Puzzle& board, bool* fixedTileMoved)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    const auto& required = board.RequiredValuesByTile();
    for (const auto& [cell, tile] : board.GetTileMap()) {
        // A cell without a required value counts as wanting 0.
        const std::int32_t wanted = required.GetOr(cell, 0);
        if (tile->IsSelectable()) {
            cells.emplace_back(tile->Hash(), wanted);
        } else if (tile->Hash() != wanted && fixedTileMoved) {
            *fixedTileMoved = true;
        }
    }
    return cells;
}

// Prints each dimension one higher than the layout stores it: a width of 5 and a height of 7 give
// "6x8".
std::string Size(const LevelData& level)
{
    const BoardLayoutData* board = level.BoardData();
    return std::to_string(board->Width() + 1) + "x" + std::to_string(board->Height() + 1);
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // An empty text marks the first part, which takes no separator.
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

// The column widths must match those in PrintTableRow. They are minimum widths, so a long seed
// pushes its row to the right and is not cut.
void PrintTableHeader(std::ostream& out)
{
    out << std::left << std::setw(8) << "level" << std::setw(10) << "world" << std::setw(7) << "size"
        << std::setw(10) << "waterways" << std::setw(7) << "swaps" << std::setw(8) << "locked" << std::right
        << std::setw(9) << "ms" << std::setw(12) << "iterations" << "  result\n";
}

void PrintTableRow(std::ostream& out, const std::string& id, const std::string& world, const std::string& size,
                   const LevelCheck& check)
{
    // The time is formatted in a stream of its own, so fixed notation and precision do not stay
    // set on out.
    std::ostringstream ms;
    ms << std::fixed << std::setprecision(2) << check.milliseconds;
    out << std::left << std::setw(8) << id << std::setw(10) << world << std::setw(7) << size << std::setw(10)
        << check.waterways << std::setw(7) << check.swapsNeeded << std::setw(8) << check.lockedTiles << std::right
        << std::setw(9) << ms.str() << std::setw(12) << check.iterations << "  "
        << (check.Ok() ? "ok" : "FAIL: " + Join(check.failures)) << '\n';
}

CheckLimits Limits(const Flags& flags)
{
    CheckLimits limits;
    limits.maxSteps = static_cast<std::uint64_t>(
        Whole(flags, "--max-steps", static_cast<std::int64_t>(limits.maxSteps), 1, 1'000'000'000'000));
    // CheckLevel takes 0 as "do not judge the time", which is why the range starts at 0 here and
    // at 1 for the steps.
    limits.maxMilliseconds = static_cast<double>(Whole(flags, "--time-limit-ms", 50, 0, 1'000'000));
    return limits;
}

// --- commands ---

int Levels(const Flags& flags, std::ostream& out, std::ostream& err)
{
    auto catalogue = Load(flags, err);
    if (!catalogue) {
        return kExitUsage;
    }
    out << "[\n";
    const auto levels = AllLevels(*catalogue);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = *levels[i].level;
        const LevelParameters p = level.GetParameters();
        out << "  {\"id\":" << level.Id() << ",\"world\":" << JsonString(levels[i].world)
            << ",\"difficulty\":" << level.difficultyRating << ",\"seed\":" << JsonString(p.Seed)
            << ",\"width\":" << p.Width << ",\"height\":" << p.Height << ",\"layout\":" << JsonString(p.Layout)
            << ",\"paths\":" << p.PathCount << ",\"extra\":" << p.ExtraPathLength
            << ",\"locked\":" << p.LockedTileCount << ",\"hidden\":" << p.HiddenTileCount << ",\"offsets\":[";
        for (std::size_t k = 0; k < p.PathLengthOffsets->size(); ++k) {
            out << (k ? "," : "") << (*p.PathLengthOffsets)[k];
        }
        // JSON allows no comma after the last item, so the last level goes without one.
        out << "]}" << (i + 1 < levels.size() ? "," : "") << '\n';
    }
    out << "]\n";
    // The stream's state tells whether the writing succeeded, so a failed write does not exit as a
    // success.
    return out ? kExitOk : kExitFailure;
}

int GenerateLevel(const Flags& flags, std::ostream& out, std::ostream& err)
{
    // The range is that of a 32-bit id, so the cast in the lookup below loses nothing.
    const std::int64_t id = Whole(flags, "--level", 0, INT32_MIN, INT32_MAX);
    auto catalogue = Load(flags, err);
    if (!catalogue) {
        return kExitUsage;
    }
    const LevelData* level = catalogue->FindLevel(static_cast<std::int32_t>(id));
    if (!level) {
        throw UsageError{"--level: the catalogue has no level " + std::to_string(id)};
    }
    const auto steps = static_cast<std::uint64_t>(Whole(
        flags, "--max-steps", static_cast<std::int64_t>(SearchStepBudget::DefaultLimit), 1, 1'000'000'000'000));
    Generation generation(steps);
    if (!generation.Run(level->GetParameters(), flags.switches.count("--no-shuffle") == 0)) {
        // Even this failure leaves a JSON object on out for a program to read; the explanation for
        // people goes to err.
        out << "{\"error\":\"step limit\"}\n";
        err << "tuko-cli: level " << id << " cannot be routed: no route of the required lengths within " << steps
            << " search steps (--max-steps sets the bound)\n";
        return kExitStepLimit;
    }
    out << BoardJson(*generation.board) << '\n';
    return out ? kExitOk : kExitFailure;
}

int Validate(const Flags& flags, std::ostream& out, std::ostream& err)
{
    // Limits are read before the catalogue, so a mistyped option is reported without loading
    // anything.
    const CheckLimits limits = Limits(flags);
    auto catalogue = Load(flags, err);
    if (!catalogue) {
        return kExitUsage;
    }
    PrintTableHeader(out);
    int failed = 0;
    int count = 0;
    double slowest = 0.0;
    double total = 0.0;
    std::set<std::string> seeds;
    for (const CatalogueLevel& entry : AllLevels(*catalogue)) {
        LevelCheck check = CheckLevel(entry.level->GetParameters(), limits, entry.world == "tutorial");
        // Two levels with one seed and one layout would be the same puzzle twice.
        if (!seeds.insert(entry.level->Seed() + "|" + entry.level->BoardData()->Layout()).second) {
            check.failures.push_back("same seed and layout as an earlier level");
        }
        // Printed after the duplicate test, so that failure shows in the row and counts towards
        // the total.
        PrintTableRow(out, std::to_string(entry.level->Id()), entry.world, Size(*entry.level), check);
        // Counts failed levels, not failures: a level with three failures adds one.
        failed += check.Ok() ? 0 : 1;
        ++count;
        slowest = std::max(slowest, check.milliseconds);
        total += check.milliseconds;
    }
    // The max keeps the average from dividing by zero.
    out << std::fixed << std::setprecision(2) << count << " levels, " << failed << " failed; generation "
        << total / std::max(count, 1) << " ms on average, " << slowest << " ms at most\n";
    return failed ? kExitFailure : kExitOk;
}

// Tries numbered seeds on one preset and prints only those that pass CheckLevel. Finding none is
// still a success, as the closing line gives the count.
int Suggest(const Flags& flags, std::ostream& out, std::ostream& err)
{
    if (!flags.Get("--preset") || !flags.Get("--seeds")) {
        throw UsageError{"suggest needs --preset N and --seeds K"};
    }
    const int preset = static_cast<int>(Whole(flags, "--preset", 1, 1, 6));
    const std::int64_t seeds = Whole(flags, "--seeds", 1, 1, 100000);
    // Without a prefix, preset 3 tries the seeds p3-0, p3-1 and so on, so the same command tries
    // the same seeds again.
    const std::string prefix = flags.Get("--prefix") ? *flags.Get("--prefix") : "p" + std::to_string(preset);
    const CheckLimits limits = Limits(flags);
    auto catalogue = Load(flags, err);
    if (!catalogue) {
        return kExitUsage;
    }
    // Presets count from 1 on the command line and from 0 in the catalogue.
    const auto& entry = catalogue->Preset(preset - 1);
    // One level is filled from the preset and reused; only its seed changes from one try to the
    // next.
    LevelData level;
    level._boardData = entry.boardData;
    level._pathCount = entry.pathCount;
    level._extraPathLength = entry.extraPathLength;
    level._lockedTiles = entry.lockedTiles;
    level._hiddenTiles = entry.hiddenTiles;
    PrintTableHeader(out);
    int found = 0;
    for (std::int64_t i = 0; i < seeds; ++i) {
        level._seed = prefix + "-" + std::to_string(i);
        const LevelCheck check = CheckLevel(level.GetParameters(), limits, flags.switches.count("--tutorial") > 0);
        if (check.Ok()) {
            PrintTableRow(out, level._seed, "preset" + std::to_string(preset), Size(level), check);
            ++found;
        }
    }
    out << found << " of " << seeds << " seeds validate\n";
    return kExitOk;
}

// Shortest cycle through `from` in the multigraph of pattern moves, as a node list.
std::vector<std::int32_t> ShortestCycle(std::map<std::int32_t, std::map<std::int32_t, int>>& edges, std::int32_t from)
{
    std::map<std::int32_t, std::int32_t> parent;
    std::vector<std::int32_t> frontier{from};
    std::set<std::int32_t> seen{from};
    while (!frontier.empty()) {
        std::vector<std::int32_t> next;
        for (std::int32_t node : frontier) {
            for (const auto& [to, count] : edges[node]) {
                // Moves already used up stay in the map with a count of zero.
                if (count <= 0) {
                    continue;
                }
                if (to == from) {
                    // Follows the parents back from the last node to the start, then reverses them
                    // into travelling order.
                    std::vector<std::int32_t> cycle{node};
                    while (cycle.back() != from) {
                        cycle.push_back(parent[cycle.back()]);
                    }
                    std::reverse(cycle.begin(), cycle.end());
                    return cycle;
                }
                // Only the first way to reach a node is kept, and in this search that is a
                // shortest one.
                if (seen.insert(to).second) {
                    parent[to] = node;
                    next.push_back(to);
                }
            }
        }
        frontier = std::move(next);
    }
    return {};
}

}  // namespace

int MinimumSwaps(const std::vector<std::pair<std::int32_t, std::int32_t>>& currentAndWanted)
{
    // Each misplaced tile is a move from its pattern to the pattern its cell wants; a cycle of
    // k moves costs k - 1 swaps, so the fewest swaps take as many cycles as possible. Shortest
    // cycles first is exact for the two-cycles that decide "one swap or more".
    std::map<std::int32_t, std::map<std::int32_t, int>> edges;
    // Each cycle found saves one swap. With (1,2) and (2,1) there are two misplaced tiles and one
    // cycle, so one swap; with (1,2), (2,3) and (3,1) there are three and one, so two swaps.
    int misplaced = 0;
    for (const auto& [current, wanted] : currentAndWanted) {
        if (current != wanted) {
            ++edges[current][wanted];
            ++misplaced;
        }
    }
    int cycles = 0;
    // Each pass takes only cycles up to its length, so a longer cycle cannot use up a move that a
    // two-cycle needs. The loop ends after a pass that removes nothing and sees nothing longer.
    for (std::size_t length = 2;; ++length) {
        bool removedAny = false;
        bool longerExists = false;
        // ShortestCycle may add nodes during this loop. That is allowed for std::map, whose
        // iterators survive insertion; a hash map would not do here.
        for (auto& [node, targets] : edges) {
            while (true) {
                // Searched afresh after each removal, because the counts have changed.
                std::vector<std::int32_t> cycle = ShortestCycle(edges, node);
                if (cycle.empty()) {
                    break;
                }
                if (cycle.size() > length) {
                    longerExists = true;
                    break;
                }
                for (std::size_t i = 0; i < cycle.size(); ++i) {
                    // Uses up one tile per move; the modulo brings in the closing move from the
                    // last node to the first.
                    --edges[cycle[i]][cycle[(i + 1) % cycle.size()]];
                }
                ++cycles;
                removedAny = true;
            }
        }
        if (!longerExists && !removedAny) {
            break;
        }
    }
    return misplaced - cycles;
}

// Builds the board and gathers failures in a list instead of stopping at the first, so one row can
// show several. It returns early only where the later checks have nothing to work on: no board, no
// hint, or a lesson that cannot go on.
LevelCheck CheckLevel(const LevelParameters& parameters, const CheckLimits& limits, bool tutorial)
{
    LevelCheck check;
    Generation generation(limits.maxSteps);
    check.routed = generation.Run(parameters, true);
    check.milliseconds = generation.milliseconds;
    check.iterations = generation.budget.Used.load();
    if (!check.routed) {
        check.failures.push_back("does not route within " + std::to_string(limits.maxSteps) + " search steps");
        return check;
    }
    Puzzle& board = *generation.board;
    check.waterways = static_cast<int>(board.PathConstraints().size());
    for (const auto& [cell, tile] : board.GetTileMap()) {
        check.lockedTiles += tile->IsLocked ? 1 : 0;
    }
    // Reaching the limit already counts as too slow: with a limit of 50, exactly 50 ms fails.
    if (limits.maxMilliseconds > 0.0 && check.milliseconds >= limits.maxMilliseconds) {
        std::ostringstream text;
        text << "generation took " << std::fixed << std::setprecision(1) << check.milliseconds << " ms";
        check.failures.push_back(text.str());
    }
    if (board.CheckSolved()) {
        check.failures.push_back("the scrambled start is already solved");
    }
    bool fixedTileMoved = false;
    // Must come before the tutorial part, whose swaps change the board being measured.
    check.swapsNeeded = MinimumSwaps(Arrangement(board, &fixedTileMoved));
    if (fixedTileMoved) {
        check.failures.push_back("a locked tile or end piece is out of place");
    }
    if (check.swapsNeeded < 2) {
        check.failures.push_back("needs only " + std::to_string(check.swapsNeeded) + " swap" +
                                 (check.swapsNeeded == 1 ? "" : "s"));
    }
    Tile* first = nullptr;
    Tile* second = nullptr;
    if (!board.TryGetHintTiles(first, second)) {
        check.failures.push_back("no hint at the start");
        return check;
    }
    if (!tutorial) {
        return check;
    }

    // The lesson: a hinted swap (which locks the tile it puts in place), two locked tiles to
    // point at, then a second hinted swap that solves the board.
    PlaySwap(board, first, second);
    first->IsLocked = true;
    int locked = 0;
    // Counts over the whole board, so tiles locked from the start count too. A board that had none
    // reaches only 1 here and fails.
    for (const auto& [cell, tile] : board.GetTileMap()) {
        locked += tile->IsLocked ? 1 : 0;
    }
    if (locked < 2) {
        check.failures.push_back("tutorial: only " + std::to_string(locked) + " locked tile after the first hint");
    }
    if (board.IsSolved()) {
        check.failures.push_back("tutorial: solved by the first hinted swap");
        return check;
    }
    // Overwrites both pointers with the next pair, so the first hint's tiles are no longer at hand
    // afterwards.
    if (!board.TryGetHintTiles(first, second)) {
        check.failures.push_back("tutorial: no hint after the first hinted swap");
        return check;
    }
    PlaySwap(board, first, second);
    if (!board.IsSolved()) {
        check.failures.push_back("tutorial: not solved after the second hinted swap");
    }
    return check;
}

// Tells whether the arguments belong to RunLevelCommand. The command generate does so only with
// --level somewhere among them.
bool IsLevelCommand(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return false;
    }
    if (args[0] == "levels" || args[0] == "validate" || args[0] == "suggest") {
        return true;
    }
    return args[0] == "generate" && std::find(args.begin(), args.end(), "--level") != args.end();
}

int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        // Help wins wherever it stands, before any option is checked, so it works beside a
        // mistyped one.
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            out << kLevelUsage;
            return kExitOk;
        }
        // Throws std::out_of_range on an empty list, which the handler below does not catch.
        // IsLevelCommand returns false for such a list, so ask it first.
        const std::string& command = args.at(0);
        if (command == "levels") {
            return Levels(ParseFlags(args, {"--data"}, {}), out, err);
        }
        if (command == "generate") {
            return GenerateLevel(ParseFlags(args, {"--level", "--data", "--max-steps"}, {"--no-shuffle"}), out, err);
        }
        if (command == "validate") {
            return Validate(ParseFlags(args, {"--data", "--max-steps", "--time-limit-ms"}, {}), out, err);
        }
        if (command == "suggest") {
            return Suggest(
                ParseFlags(args, {"--preset", "--seeds", "--prefix", "--data", "--max-steps", "--time-limit-ms"},
                           {"--tutorial"}),
                out, err);
        }
        throw UsageError{"unknown command \"" + command + "\""};
    } catch (const UsageError& e) {
        err << "tuko-cli: " << e.message << '\n';
        return kExitUsage;
    }
}

}  // namespace tuko::tools
