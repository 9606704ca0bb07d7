#pragma once

// Reading themes.toml: the themes, their decorations and their rewards.

#include "content/data/TomlFieldReader.h"

namespace tuko::detail {

void ReadThemes(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue);

}  // namespace tuko::detail
