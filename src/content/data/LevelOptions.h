#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/LevelParameters.h"

namespace tuko {

// The level flags the game and tuko-cli share, read and checked one way in both:
// --seed TEXT --width W --height H --layout TEXT [--paths N --extra N --locked N --hidden N
// --offsets A,B,C], each also as --flag=value. The fields are public so that a parameters file
// can fill them the same way.
struct LevelOptions {
    std::optional<std::string> seed;
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    std::optional<std::string> layout;
    std::int64_t paths = 3;  // as an authored level: every waterway of the layout
    std::int64_t extra = 0;
    std::int64_t locked = 0;
    std::int64_t hidden = 0;
    std::vector<std::int64_t> offsets{0, 0, 0};
    bool anyFlag = false;  // some level flag was on the command line

    enum class Read { NotALevelFlag, Taken, Bad };
    // Reads the level flag at args[i], moving i past its value; Bad with a one-line reason.
    Read ReadFlag(const std::vector<std::string>& args, std::size_t& i, std::string& error);

    // The generation inputs, or nothing with a one-line reason naming the field when the rules
    // could not use them. `source` goes before field names: "--" for flags, "params-json: " for
    // a parameters file.
    std::optional<LevelParameters> ToParameters(std::string& error, std::string_view source = "--") const;
};

// A whole number that fits 32 bits, with an optional "+"; false with a reason naming `what`.
bool ParseWholeNumber(std::string_view what, std::string_view text, std::int64_t& out, std::string& error);

}  // namespace tuko
