/*
 * Checks that LevelOptions turns command-line arguments into LevelParameters or refuses them with
 * a one-line reason. ReadFlag collects one flag per call into plain fields, and ToParameters
 * afterwards judges the fields together. A refusal can come from either step, so both write to the
 * same error string and the refusal table goes through both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/data/LevelOptions.h"

namespace tuko {
namespace {

// Reads every argument as a level flag; false with the reason at the first one it refuses.
bool ReadAll(const std::vector<std::string>& args, LevelOptions& options, std::string& error)
{
    // ReadFlag gets the index itself and moves it. For "--seed abc" it must leave i on "abc", so
    // that the ++i here lands on the next flag; for "--seed=abc" it leaves i alone.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (options.ReadFlag(args, i, error) != LevelOptions::Read::Taken) {
            return false;
        }
    }
    return true;
}

TEST(LevelOptions, FlagsWithSpaceOrEqualsGiveTheSameLevel)
{
    // The first row also writes the height as "+4", which must read as plain 4.
    const std::vector<std::vector<std::string>> spellings = {
        {"--seed", "abc", "--width", "4", "--height", "+4", "--layout", "2111113111114111113141112", "--paths", "2", "--extra",
         "1", "--locked", "2", "--hidden", "1", "--offsets", "1,-1,0"},
        {"--seed=abc", "--width=4", "--height=4", "--layout=2111113111114111113141112", "--paths=2", "--extra=1", "--locked=2",
         "--hidden=1", "--offsets=1,-1,0"},
    };
    for (const auto& args : spellings) {
        LevelOptions options;
        std::string error;
        ASSERT_TRUE(ReadAll(args, options, error)) << error;
        EXPECT_TRUE(options.anyFlag);
        const std::optional<LevelParameters> p = options.ToParameters(error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(p->Seed, "abc");
        EXPECT_EQ(p->Width, 4);
        EXPECT_EQ(p->Height, 4);
        EXPECT_EQ(p->Layout, "2111113111114111113141112");
        EXPECT_EQ(p->PathCount, 2);
        EXPECT_EQ(p->ExtraPathLength, 1);
        EXPECT_EQ(p->LockedTileCount, 2);
        EXPECT_EQ(p->HiddenTileCount, 1);
        // The offsets sit behind a dereference of their own, so this line relies on both spellings
        // giving --offsets.
        EXPECT_EQ(*p->PathLengthOffsets, (std::vector<std::int32_t>{1, -1, 0}));
    }
}

TEST(LevelOptions, OtherFlagsAreLeftToTheCaller)
{
    LevelOptions options;
    std::string error;
    // "--seedling" starts with "--seed": a flag must match as a whole name, not by its beginning.
    const std::vector<std::string> args = {"--level", "305", "--seedling", "x"};
    for (std::size_t i : {0u, 2u}) {
        // ReadFlag may change i, so a copy is kept to show that a flag it does not know leaves the
        // index where it was.
        const std::size_t before = i;
        EXPECT_EQ(options.ReadFlag(args, i, error), LevelOptions::Read::NotALevelFlag) << args[before];
        EXPECT_EQ(i, before);
    }
    EXPECT_FALSE(options.anyFlag);
}

// Each refusal is one line that names the flag, as both the game and tuko-cli print it.
TEST(LevelOptions, RefusesWhatTheRulesCannotUse)
{
    const std::string layout = "2111113111114111113141112";
    const std::vector<std::string> level = {"--seed", "abc", "--width", "4", "--height", "4", "--layout", layout};
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The number 4294967296 is 2^32, one more than 32 bits can hold. The limit of 3 for paths and
    // offsets fits the layout above, in which 2, 3 and 4 each appear twice, making three pairs.
    const Case cases[] = {
        {{"--seed"}, "--seed: missing value"},
        {{"--width", "four"}, "--width: expected a whole number, got \"four\""},
        {{"--width", ""}, "--width: expected a whole number, got \"\""},
        {{"--locked", "4294967296"}, "--locked: 4294967296 is out of range"},
        {{"--offsets", "1,,2"}, "--offsets: expected a whole number, got \"\""},
        {{"--width", "4", "--height", "4", "--layout", layout}, "missing --seed"},
        {{"--seed", "abc", "--height", "4", "--layout", layout}, "missing --width"},
        {{"--seed", "abc", "--width", "100", "--height", "4", "--layout", layout}, "--width: 100 is outside 0..99"},
        {{"--paths", "4"}, "--paths: 4 is outside 0..3"},
        {{"--hidden", "-1"}, "--hidden: -1 is outside 0..2147483647"},
        {{"--offsets", "1,2"}, "--offsets: expected 3 values (one per waterway pair), got 2"},
        {{"--extra", "1001"}, "--extra: 1001 is outside -1000..1000"},
        {{"--layout", "21"}, "--layout: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // One or two arguments test a single flag, so a complete level goes in front and leaves
        // only that flag to refuse. Longer cases stand alone, as with the level in front their
        // missing flag would be filled in.
        if (c.args.size() <= 2) {
            args.insert(args.begin(), level.begin(), level.end());
        }
        LevelOptions options;
        std::string error;
        // A value that cannot be read ends ReadAll, and its reason must stay in error, so
        // ToParameters runs only after a full read. A missing flag can only show up there, once
        // all arguments are in.
        if (ReadAll(args, options, error)) {
            EXPECT_FALSE(options.ToParameters(error)) << c.error;
        }
        // Only the start is compared, which lets the "--layout: " case fix the flag's name without
        // fixing the reason after it.
        EXPECT_TRUE(error.starts_with(c.error)) << "wanted " << c.error << ", got " << error;
    }
}

TEST(LevelOptions, AParametersFileIsNamedInItsRefusals)
{
    LevelOptions options;
    // The fields are filled without ReadFlag, leaving the layout as the one thing missing. The
    // given prefix takes the place of "--" in the message.
    options.seed = "abc";
    options.width = 4;
    options.height = 4;
    std::string error;
    EXPECT_FALSE(options.ToParameters(error, "params-json: "));
    EXPECT_EQ(error, "missing params-json: layout");
}

}  // namespace
}  // namespace tuko
