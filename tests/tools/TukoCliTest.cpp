/*
 * Drives the built tuko-cli program as a user would, through a shell, and checks its exit code,
 * stdout and stderr. RunCli does the work: it sets up a scratch folder, redirects the three
 * streams to files there, runs the program and reads the results back. The tests cover the JSON a
 * generated board prints, the equality of boards described in different ways, a hash over a list
 * of pinned boards, and the error paths. Exit code 2 stands for bad arguments and 3 for a level
 * that cannot be routed within the step limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "JsonReader.h"

namespace tuko {
namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays outside the range of real exit codes, so a run that did not end normally cannot pass
    // for one that did.
    int exit = -1;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes, inside which the shell expands nothing. A single quote
// cannot occur there, so the string is closed, an escaped quote added and the string reopened:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Returns the bytes unchanged, or an empty string if the file cannot be opened.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tuko-cli with a private data folder, so a stray write to the player's file would show.
Result RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    // The counter separates calls within one process and the process id separates processes, so no
    // two running calls share a folder.
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / ("tuko-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir / "data");
    // Written even when input is empty: the program then meets end of file at once instead of
    // waiting on the terminal. The temporary stream is closed before the command starts.
    std::ofstream(dir / "in") << input;
    // The assignment in front of the program name sets the variable for that one command and
    // leaves the test's own environment alone.
    std::string command = "TUKO_DATA_DIR=" + Quote((dir / "data").string()) + " " + Quote(TUKO_CLI_PATH);
    for (const std::string& a : args) {
        command += " " + Quote(a);
    }
    command += " <" + Quote((dir / "in").string()) + " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string());
    const int status = std::system(command.c_str());
    Result r;
    // system() returns a wait status, not the exit code, so it has to be unpacked first.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    // Must come before remove_all, which takes the evidence away. It runs on every call, so each
    // test here also checks that the data folder stays empty.
    EXPECT_TRUE(fs::is_empty(dir / "data")) << "tuko-cli wrote into the data folder";
    fs::remove_all(dir);
    return r;
}

// The common board: 25 layout digits for a size of 4 by 4, which is five cells each way. The
// digits 2, 3 and 4 each mark two cells, the ends of three waterways.
const std::vector<std::string> kMedium = {"generate", "--seed", "abc", "--width", "4", "--height", "4", "--layout",
                                          "2111113111114111113141112", "--locked", "2", "--hidden", "2", "--extra", "1"};

// Works on its own copy of base, so shared lists such as kMedium stay as they are.
std::vector<std::string> With(std::vector<std::string> base, std::initializer_list<std::string> more)
{
    base.insert(base.end(), more);
    return base;
}

TEST(TukoCli, PrintsOneObjectWithExactlyTheKeys)
{
    const Result r = RunCli(kMedium);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    tools::JsonValue doc;
    std::string error;
    ASSERT_TRUE(tools::ParseJson(r.out, doc, error)) << error;
    const auto& object = std::get<tools::JsonValue::Object>(doc.value);
    std::vector<std::string> keys;
    for (const auto& [key, value] : object) {
        keys.push_back(key);
    }
    // Compares order as well as names. The numeric indexes below depend on that order: object[6]
    // is tiles and object[8] is hint.
    EXPECT_EQ(keys, (std::vector<std::string>{"seed", "seedHash", "constraints", "removed", "hidden", "solution",
                                              "tiles", "solved", "hint"}));
    EXPECT_EQ(std::get<std::string>(object[0].value.value), "abc");
    // Compared as the digits that were printed, so no conversion to a numeric type can round or
    // reformat the value.
    EXPECT_EQ(std::get<tools::JsonValue::Number>(object[1].value.value).text, "1099313834");
    EXPECT_EQ(std::get<tools::JsonValue::Array>(object[2].value.value).size(), 3u);
    EXPECT_EQ(std::get<tools::JsonValue::Array>(object[4].value.value).size(), 2u) << "two hidden cells";
    // The layout has 25 cells and two of them are hidden, which leaves 23 tiles.
    EXPECT_EQ(std::get<tools::JsonValue::Array>(object[6].value.value).size(), 23u);
    EXPECT_FALSE(std::get<bool>(object[7].value.value)) << "the shuffled board is unsolved";
    EXPECT_EQ(std::get<tools::JsonValue::Array>(object[8].value.value).size(), 2u);
    const auto& tile = std::get<tools::JsonValue::Object>(std::get<tools::JsonValue::Array>(object[6].value.value)[0].value);
    std::vector<std::string> tileKeys;
    for (const auto& [key, value] : tile) {
        tileKeys.push_back(key);
    }
    EXPECT_EQ(tileKeys, (std::vector<std::string>{"cell", "index", "sides", "locked", "goal"}));

    const Result solved = RunCli(With(kMedium, {"--no-shuffle"}));
    ASSERT_EQ(solved.exit, 0);
    // With shuffling off the board comes out solved and there is no move to suggest, so hint is
    // null. The closing brace in the search text also pins these two as the last keys.
    EXPECT_NE(solved.out.find("\"solved\":true,\"hint\":null}"), std::string::npos);
}

TEST(TukoCli, SameParametersSameOutputAcrossRunsAndInputForms)
{
    const Result first = RunCli(kMedium);
    const Result second = RunCli(kMedium);
    ASSERT_EQ(first.exit, 0);
    EXPECT_EQ(first.out, second.out);

    // Spells out the same board as kMedium, plus offsets of zero, which must give the same result
    // as leaving them out.
    const std::string json = R"({"seed":"abc","width":4,"height":4,"layout":"2111113111114111113141112",
                                 "locked":2,"hidden":2,"extra":1,"offsets":[0,0,0]})";
    // The dash makes the program read its parameters from stdin, which RunCli fills from the
    // second argument.
    const Result fromJson = RunCli({"generate", "--params-json", "-"}, json);
    ASSERT_EQ(fromJson.exit, 0) << fromJson.err;
    EXPECT_EQ(fromJson.out, first.out);
}

// FNV-1a: stable across machines and library versions, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps values from 0x80 up from being sign-extended into the
    // upper bits of the hash. The multiplication wraps modulo 2^64, which is well defined for
    // unsigned types.
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// The golden boards, one argument list a line; the cross-compiler check reads the same file.
std::vector<std::vector<std::string>> GoldenBoards()
{
    // A file that cannot be opened gives an empty list, not an error here; the caller asserts that
    // the list is not empty.
    std::ifstream in(TUKO_GOLDEN_BOARDS_PATH);
    std::vector<std::vector<std::string>> boards;
    for (std::string line; std::getline(in, line);) {
        // A comment is recognised only by a # in the first column; further along the line it would
        // be passed on as an argument.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Splits on whitespace without any quoting, so no argument in the file can contain a
        // space.
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string word; words >> word;) {
            args.push_back(word);
        }
        boards.push_back(args);
    }
    return boards;
}

TEST(TukoCli, GoldenBoards)
{
    // Any change to generation, scramble, locking or hint order changes this hash. If the change
    // is intended, print the new value and pin it here with a note on why it moved.
    const std::vector<std::vector<std::string>> boards = GoldenBoards();
    ASSERT_FALSE(boards.empty()) << "cannot read " << TUKO_GOLDEN_BOARDS_PATH;
    std::string all;
    for (const auto& args : boards) {
        const Result r = RunCli(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        // The hash covers all outputs joined in file order, so adding, removing or reordering
        // boards changes it just as a change in generation does.
        all += r.out;
    }
    EXPECT_EQ(Fnv1a(all), 0x6b1826f007a0d285ull) << std::hex << "0x" << Fnv1a(all);
}

TEST(TukoCli, StepLimitEndsAnUnroutableLevel)
{
    // Long enough to be possible on the board (fifteen steps over sixteen tiles), too long to be found quickly.
    const std::vector<std::string> slow = {"generate", "--seed", "a", "--width", "3", "--height", "3", "--layout",
                                           "2111111111111112", "--extra", "10"};
    // A start walled off by empty cells on a large island: every attempt fails at its first
    // steps, so the restarts, not the searches, have to bring the bound near.
    std::string walledOff(31 * 31, '1');
    // Blanks the last two of 31 rows, 62 cells. This has to precede the next two lines, since the
    // second end point lies in the blanked area and would be overwritten.
    std::fill(walledOff.end() - 2 * 31, walledOff.end(), '0');
    walledOff.front() = '2';
    walledOff.back() = '2';
    const std::vector<std::string> restarts = {"generate", "--seed", "a", "--width", "30", "--height", "30",
                                               "--layout", walledOff, "--paths", "1"};
    // The second case passes no --max-steps, so its expected bound is the program's default. The
    // bounds are std::string because the expected message below joins them to literals with +.
    for (const auto& [args, bound] : {std::pair{With(slow, {"--max-steps", "1000"}), std::string("1000")},
                                      std::pair{restarts, std::string("10000000")}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.exit, 3);
        // A failed route still gives stdout one JSON object, unlike bad arguments, which leave
        // stdout empty.
        EXPECT_EQ(r.out, "{\"error\":\"step limit\"}\n");
        EXPECT_EQ(r.err, "tuko-cli: the level cannot be routed: no route of the required lengths within " + bound +
                             " search steps (--max-steps sets the bound)\n");
    }
    // A generous budget does not get in the way.
    const Result ok = RunCli(With(kMedium, {"--max-steps", "100000000"}));
    EXPECT_EQ(ok.exit, 0);
    // The limit may decide whether a board is found, but never which one: raising it must leave
    // the output identical.
    EXPECT_EQ(ok.out, RunCli(kMedium).out);
}

TEST(TukoCli, BadArgumentsGiveOneLineAndExitTwo)
{
    // A size of 1 by 1 means 2 by 2 cells, hence four digits. The same four digits with a size of
    // 2 by 2 are refused below, as nine would be needed.
    const std::vector<std::string> base = {"generate", "--seed", "a", "--width", "1", "--height", "1", "--layout", "2112"};
    struct Case {
        std::vector<std::string> args;
        std::string input;
        // A fragment that stderr has to contain, so the run must fail for the intended reason and
        // not merely with the right exit code.
        std::string mentions;
    };
    const std::string goodJson = R"({"seed":"a","width":1,"height":1,"layout":"2112"})";
    // Impossible lengths are caught here as bad arguments, before any search: --extra 5 asks for
    // seven steps on a board of four tiles, so it ends with code 2 and not with the step limit's
    // 3.
    const Case cases[] = {
        {{}, "", "missing command"},
        {{"frobnicate"}, "", "unknown command"},
        {{"generate"}, "", "--seed"},
        {{"generate", "--seed", "a", "--height", "1", "--layout", "2112"}, "", "--width"},
        {With(base, {"--bogus"}), "", "--bogus"},
        {With(base, {"--paths"}), "", "--paths: missing value"},
        {With(base, {"--locked", "two"}), "", "--locked"},
        {With(base, {"--locked", "-1"}), "", "--locked"},
        {With(base, {"--hidden", "-2"}), "", "--hidden"},
        {With(base, {"--paths", "4"}), "", "--paths"},
        {With(base, {"--extra", "99999999999"}), "", "out of range"},
        {With(base, {"--offsets", "1,2"}), "", "offsets"},
        {With(base, {"--offsets", "1,x,2"}), "", "offsets"},
        {With(base, {"--max-steps", "-5"}), "", "--max-steps"},
        {With(base, {"--hidden", "1"}), "", "hidden"},
        {With(base, {"--extra", "5"}), "", "--extra: waterway 1 would have to run 7 steps"},
        {With(base, {"--extra", "-1"}), "", "--extra"},
        {{"generate", "--seed", "a", "--width", "1", "--height", "1", "--layout", "0000"}, "", "no tiles"},
        {{"generate", "--seed", "a", "--width", "-3", "--height", "1", "--layout", "2112"}, "", "--width"},
        {{"generate", "--seed", "a", "--width", "2", "--height", "2", "--layout", "2112"}, "", "layout"},
        {{"generate", "--params-json", "/no/such/file"}, "", "/no/such/file"},
        {{"generate", "--params-json", fs::temp_directory_path().string()}, "", "is a folder, not a parameters file"},
        {{"generate", "--params-json", "-"}, "{\"seed\":\"a\",", "malformed JSON"},
        {{"generate", "--params-json", "-"}, "[1,2]", "expected an object"},
        {{"generate", "--params-json", "-"}, R"({"seed":"a","width":"1","height":1,"layout":"2112"})", "\"width\""},
        {{"generate", "--params-json", "-"}, R"({"seed":"a","width":1.5,"height":1,"layout":"2112"})", "\"width\""},
        {{"generate", "--params-json", "-"}, R"({"seed":"a","width":1,"height":1,"layout":"2112","colour":1})", "colour"},
        {{"generate", "--params-json", "-"}, R"({"seed":"a","seed":"b","width":1,"height":1,"layout":"2112"})", "twice"},
        {{"generate", "--params-json", "-"}, R"({"width":1,"height":1,"layout":"2112"})", "seed"},
        {{"generate", "--params-json", "-", "--seed", "x"}, goodJson, "cannot be combined"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args, c.input);
        std::string shown;
        for (const auto& a : c.args) {
            shown += a + " ";
        }
        EXPECT_EQ(r.exit, 2) << shown;
        EXPECT_TRUE(r.out.empty()) << shown;
        // Exactly one newline means one line of message, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << shown << "\n" << r.err;
    }
}

TEST(TukoCli, HelpAndVersion)
{
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("Usage: tuko-cli generate"), std::string::npos);
    // Help wins over the options generate otherwise insists on, such as --seed.
    EXPECT_EQ(RunCli({"generate", "--help"}).exit, 0);
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.exit, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("tuko-cli ", 0), 0u);
}

TEST(TukoCli, ListedLevelsFeedBackIntoParamsJson)
{
    // Each object `levels` prints is a parameters file for the same board as `--level`.
    const Result listed = RunCli({"levels", "--data", TUKO_DATA_PATH});
    ASSERT_EQ(listed.exit, 0) << listed.err;
    const auto open = listed.out.find('{', listed.out.find('{') + 1);  // the second level
    // Stops at the first closing brace, which is the right one only as long as a listed level
    // holds no nested object.
    const auto close = listed.out.find('}', open);
    // Also catches a missing opening brace, since a search that starts at npos finds nothing.
    ASSERT_NE(close, std::string::npos);
    const std::string object = listed.out.substr(open, close - open + 1);
    // Five is the length of "id": with its quotes and colon. The id then runs up to the next
    // comma, so it must not be the last key.
    const auto idAt = object.find("\"id\":") + 5;
    const std::string id = object.substr(idAt, object.find(',', idAt) - idAt);

    const Result fromJson = RunCli({"generate", "--params-json", "-"}, object);
    const Result fromCatalogue = RunCli({"generate", "--level", id, "--data", TUKO_DATA_PATH});
    ASSERT_EQ(fromJson.exit, 0) << fromJson.err;
    EXPECT_EQ(fromJson.out, fromCatalogue.out);
}

}  // namespace
}  // namespace tuko
