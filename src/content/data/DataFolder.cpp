#include "content/data/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace tuko {

namespace {

// Baked in by the build (src/content/data/CMakeLists.txt).
#if defined(TUKO_DATA_SOURCE_DIR)
constexpr const char* BuiltDataFolder = TUKO_DATA_SOURCE_DIR;
#else
#error "the build names no data folder"
#endif

std::filesystem::path RunningProgram()
{
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program;
}

}  // namespace

std::filesystem::path DataDirectoryFor(const std::filesystem::path& program, const char* contentDir,
                                       const std::filesystem::path& builtFolder)
{
    if (contentDir && *contentDir) {
        return contentDir;
    }
    if (!program.empty()) {
        // PREFIX/bin/tuko reads PREFIX/share/tuko. A build-tree program has no such folder
        // beside it and falls through to the source tree.
        const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "tuko";
        std::error_code ec;
        if (std::filesystem::is_regular_file(installed / "catalogue.toml", ec)) {
            return installed;
        }
    }
    return builtFolder;
}

std::filesystem::path DefaultDataDirectory()
{
    return DataDirectoryFor(RunningProgram(), std::getenv("TUKO_CONTENT_DIR"), BuiltDataFolder);
}

}  // namespace tuko
