#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/data/CatalogueData.h"

namespace tuko {

// One mistake in a data file, with the place to fix it.
struct DataError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message"
    std::string ToString() const;
};

struct CatalogueLoadResult {
    // Set only when the data had no mistake at all: the game never runs on half-read data.
    std::unique_ptr<GameCatalogue> catalogue;
    std::vector<DataError> errors;

    bool Ok() const { return catalogue != nullptr; }
    // Every error on its own line.
    std::string Report() const;
};

// Reads data/catalogue.toml, the world files it names, data/themes.toml and data/presets.toml,
// and checks them against each other. Every mistake found is reported, not only the first.
CatalogueLoadResult LoadCatalogue(const std::filesystem::path& dataDirectory);

// $TUKO_CONTENT_DIR when set, else the first "data" folder holding catalogue.toml found from the
// executable's folder upwards, else "data" in the working folder.
std::filesystem::path DefaultDataDirectory();

}  // namespace tuko
