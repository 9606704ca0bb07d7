// The authored data: a fuzzed catalogue.toml beside the shipped themes, presets and worlds.
// Any text loads or is refused with at least one located message; never a crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "content/data/CatalogueLoader.h"

namespace fs = std::filesystem;

namespace {

fs::path Workspace()
{
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("tuko-fuzz-catalogue-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        fs::copy(TUKO_SHIPPED_DATA, d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path dir = Workspace();
    std::ofstream(dir / "catalogue.toml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const tuko::CatalogueLoadResult result = tuko::LoadCatalogue(dir);
    if (result.Ok() != result.errors.empty()) {
        std::abort();
    }
    for (const tuko::DataError& error : result.errors) {
        if (error.file.empty() || error.message.empty()) {
            std::abort();
        }
    }
    return 0;
}
