/*
 * Reads level settings from command-line text and turns them into LevelParameters. ReadFlag takes
 * one flag at a time and stores numbers as 64-bit values, checking only that they are whole and
 * fit 32 bits. ToParameters runs once the fields are filled: it demands the required ones, checks
 * the ranges, narrows the values and leaves the remaining rules to CheckLevelParameters. Failures
 * at either stage come back as text in `error`.
 */
#include "content/data/LevelOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <memory>

#include "puzzle/LevelParametersCheck.h"

namespace tuko {

namespace {

constexpr std::int64_t kMaxSide = 99;  // columns and rows: far beyond any island, small enough to stay quick
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// Splits at commas and accepts any number of values; ToParameters insists on three. An empty piece
// is an error, so both "1,,2" and "1,2," fail.
bool ParseOffsets(std::string_view what, std::string_view text, std::vector<std::int64_t>& out, std::string& error)
{
    std::vector<std::int64_t> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::int64_t value = 0;
        if (!ParseWholeNumber(what, text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start),
                              value, error)) {
            return false;
        }
        values.push_back(value);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // Assigned only after every piece has parsed, so a bad list leaves the earlier offsets as they
    // were.
    out = std::move(values);
    return true;
}

}  // namespace

bool ParseWholeNumber(std::string_view what, std::string_view text, std::int64_t& out, std::string& error)
{
    std::string_view digits = text;
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end pointer must reach the end of the text, or "12x" would pass as 12. Digits too long
    // for 64 bits are consumed to the end as well, so they get the range message below instead of
    // this one.
    if (digits.empty() || ec == std::errc::invalid_argument || p != digits.data() + digits.size()) {
        error = std::string(what) + ": expected a whole number, got \"" + std::string(text) + "\"";
        return false;
    }
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<std::int32_t>::min() || value > kMaxInt32) {
        error = std::string(what) + ": " + std::string(text) + " is out of range";
        return false;
    }
    out = value;
    return true;
}

LevelOptions::Read LevelOptions::ReadFlag(const std::vector<std::string>& args, std::size_t& i, std::string& error)
{
    static constexpr std::string_view kFlags[] = {"--seed",  "--width", "--height", "--layout", "--paths",
                                                  "--extra", "--locked", "--hidden", "--offsets"};
    std::string flag = args[i];
    std::optional<std::string> value;
    // Splits at the first "=", so "--seed=a=b" gives the seed "a=b".
    if (const std::size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
        value = flag.substr(eq + 1);
        flag.resize(eq);
    }
    // Comes before any change to i or the fields, so the caller can try the same argument as
    // something else.
    if (std::find(std::begin(kFlags), std::end(kFlags), flag) == std::end(kFlags)) {
        return Read::NotALevelFlag;
    }
    if (!value) {
        if (i + 1 >= args.size()) {
            error = flag + ": missing value";
            return Read::Bad;
        }
        // The next argument is taken as it stands, even with a leading dash, so that "--extra -3"
        // works. Advancing i leaves it on the value, and the caller's loop steps past it.
        value = args[++i];
    }
    anyFlag = true;
    // Generic because width and height are optionals while the other counts are plain integers;
    // both accept the assignment.
    const auto number = [&](auto& into) {
        std::int64_t parsed = 0;
        if (!ParseWholeNumber(flag, *value, parsed, error)) {
            return Read::Bad;
        }
        into = parsed;
        return Read::Taken;
    };
    if (flag == "--seed") {
        seed = *value;
    } else if (flag == "--layout") {
        layout = *value;
    } else if (flag == "--offsets") {
        return ParseOffsets(flag, *value, offsets, error) ? Read::Taken : Read::Bad;
    } else if (flag == "--width") {
        return number(width);
    } else if (flag == "--height") {
        return number(height);
    } else if (flag == "--paths") {
        return number(paths);
    } else if (flag == "--extra") {
        return number(extra);
    } else if (flag == "--locked") {
        return number(locked);
    } else {
        return number(hidden);
    }
    return Read::Taken;
}

std::optional<LevelParameters> LevelOptions::ToParameters(std::string& error, std::string_view source) const
{
    const std::string from(source);
    // `from` goes before the name, so a missing seed reads "missing --seed" for flags.
    const auto missing = [&](const char* name) {
        error = "missing " + from + name;
        return std::nullopt;
    };
    if (!seed) {
        return missing("seed");
    }
    if (!width) {
        return missing("width");
    }
    if (!height) {
        return missing("height");
    }
    if (!layout) {
        return missing("layout");
    }
    // Returns true when the value is bad, which lets the calls below be chained with || and stop
    // at the first problem. A width of 120 gives "--width: 120 is outside 0..99".
    const auto outside = [&](const char* name, std::int64_t v, std::int64_t lo, std::int64_t hi) {
        if (v >= lo && v <= hi) {
            return false;
        }
        error = from + name + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return true;
    };
    if (outside("width", *width, 0, kMaxSide) || outside("height", *height, 0, kMaxSide) || outside("paths", paths, 0, 3) ||
        outside("locked", locked, 0, kMaxInt32) || outside("hidden", hidden, 0, kMaxInt32)) {
        return std::nullopt;
    }
    if (offsets.size() != 3) {
        error = from + "offsets: expected 3 values (one per waterway pair), got " + std::to_string(offsets.size());
        return std::nullopt;
    }
    for (const std::int64_t v : offsets) {
        if (outside("offsets", v, -1000, 1000)) {
            return std::nullopt;
        }
    }
    if (outside("extra", extra, -1000, 1000)) {
        return std::nullopt;
    }

    // The narrowing casts rely on the range checks above, which keep these values within 32 bits.
    LevelParameters p;
    p.Seed = *seed;
    p.Width = static_cast<std::int32_t>(*width);
    p.Height = static_cast<std::int32_t>(*height);
    p.Layout = *layout;
    p.PathCount = static_cast<std::int32_t>(paths);
    p.ExtraPathLength = static_cast<std::int32_t>(extra);
    p.LockedTileCount = static_cast<std::int32_t>(locked);
    p.HiddenTileCount = static_cast<std::int32_t>(hidden);
    p.PathLengthOffsets = std::make_shared<std::vector<std::int32_t>>(offsets.begin(), offsets.end());
    // Rules that concern the finished parameters are checked last, and their message gets the same
    // prefix as the others.
    if (const LevelParametersProblem problem = CheckLevelParameters(p); problem) {
        error = from + problem.field + ": " + problem.message;
        return std::nullopt;
    }
    return p;
}

}  // namespace tuko
