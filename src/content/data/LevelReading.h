#pragma once

// Reading levels and the difficulty presets: a board and the counts that must fit it.

#include <memory>
#include <string>

#include "content/data/TomlFieldReader.h"

namespace tuko::detail {

// A level table, or nothing after noting its mistakes. A level on a hub also names its cell there.
std::shared_ptr<LevelData> ReadLevel(TomlFieldReader& reader, const toml::table& table,
                                     const std::string& fallbackWhere, bool onHub, HexCoordinates* hubCell);

// presets.toml: one board and its counts per difficulty.
void ReadPresets(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue);

}  // namespace tuko::detail
