// The authored data: a fuzzed catalogue.toml beside the shipped themes, presets and worlds.
// Any text loads or is refused with at least one located message; never a crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "content/data/CatalogueLoader.h"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped data for this process, removed again when the process ends normally
// (the end of a fuzzing run or of a corpus replay); only a crash leaves it, next to its input.
class Workspace {
public:
    Workspace() : _dir(fs::temp_directory_path() / ("tuko-fuzz-catalogue-" + std::to_string(::getpid())))
    {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        fs::copy(TUKO_SHIPPED_DATA, _dir, fs::copy_options::recursive);
    }
    ~Workspace()
    {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const fs::path& Dir() const { return _dir; }

private:
    fs::path _dir;
};

const fs::path& WorkspaceDir()
{
    static const Workspace workspace;
    return workspace.Dir();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& dir = WorkspaceDir();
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
