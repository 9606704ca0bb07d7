#include "content/data/DataFolder.h"

#include <cstdlib>

namespace tuko {

namespace {

// Baked in by the build (src/content/CMakeLists.txt).
#if defined(TUKO_DATA_INSTALL_DIR)
constexpr const char* BuiltDataFolder = TUKO_DATA_INSTALL_DIR;
#elif defined(TUKO_DATA_SOURCE_DIR)
constexpr const char* BuiltDataFolder = TUKO_DATA_SOURCE_DIR;
#else
#error "the build names no data folder"
#endif

}  // namespace

std::filesystem::path DefaultDataDirectory()
{
    if (const char* env = std::getenv("TUKO_CONTENT_DIR"); env && *env) {
        return env;
    }
    return BuiltDataFolder;
}

}  // namespace tuko
