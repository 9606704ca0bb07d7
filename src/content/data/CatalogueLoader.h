#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/data/CatalogueData.h"
#include "content/data/DataFolder.h"
#include "puzzle/DepthLimitedSearch.h"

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

struct CatalogueLoadOptions {
    // The bound each level's routing gets, as in the game.
    std::uint64_t searchStepLimit = SearchStepBudget::DefaultLimit;
};

// Reads data/catalogue.toml, the world files it names, data/themes.toml and data/presets.toml,
// checks them against each other and routes every level. Every mistake found is reported, not
// only the first.
CatalogueLoadResult LoadCatalogue(const std::filesystem::path& dataDirectory, const CatalogueLoadOptions& options = {});

}  // namespace tuko
