#pragma once

#include <string>

#include "puzzle/LevelParameters.h"

namespace tuko {

// What is wrong with a level's parameters, if anything: the field ("layout", "hidden",
// "extra") and a sentence for the person who typed it.
struct LevelParametersProblem {
    std::string field;
    std::string message;

    explicit operator bool() const { return !field.empty(); }
};

// The checks made before generating a level from typed-in parameters (the authored catalogue
// has its own, with file and line): a layout long enough for the board, at least one tile,
// no more tiles to hide than the generator may hide, and waterways whose required length fits
// the board. Past these the route search may still take long, but never searches for a route
// that cannot exist.
LevelParametersProblem CheckLevelParameters(const LevelParameters& parameters);

}  // namespace tuko
