#pragma once

// Reading a world file and the world hub of catalogue.toml.

#include <cstddef>
#include <string>
#include <vector>

#include "content/data/TomlFieldReader.h"

namespace tuko::detail {

// Where a world file wrote the fields that the checks across files may have to point at.
struct WorldSource {
    std::string file;
    int nextWorldLine = 0;
    int themeLine = 0;
    int worldLine = 1;
    int rewardsLine = 0;
    int decorationsLine = 0;
    std::vector<int> levelLines;
};

// One world file: its fields, its levels and its hub.
void ReadWorld(TomlFieldReader& reader, const toml::table& root, WorldData& world, WorldSource& source);

// The world hub of catalogue.toml: one cell per world in play order, paths by world id.
void ReadWorldHub(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue, std::size_t worldCount);

}  // namespace tuko::detail
