#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tuko::engine {

// The file-system steps a save is made of. The preference store writes through one of these, so
// that a test can make any single step fail the way a real disk does (full, read-only, an I/O
// error on sync) without mounting anything; the game uses Posix().
//
// Every step answers 0 or the errno of its failure.
class SaveFileSystem {
public:
    virtual ~SaveFileSystem() = default;

    virtual int MakeFolders(const std::filesystem::path& folder) = 0;
    // A new file only: whatever is at the path already makes it fail.
    virtual int Create(const std::filesystem::path& file, int& fd) = 0;
    // All of `data`, however many calls it takes.
    virtual int Write(int fd, std::string_view data) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;
    // Best effort: a file that is not there is fine.
    virtual void Remove(const std::filesystem::path& file) = 0;

    static SaveFileSystem& Posix();
};

// One durable save of `text` as `file`: a fresh temporary file written and synced, renamed over
// the old one, the folder synced. After a crash at any moment the file is the old version or the
// new one, whole. Empty on success, else what went wrong, in words for the log; a failure before
// the rename leaves the old file as it was.
std::optional<std::string> WriteWhole(SaveFileSystem& files, const std::filesystem::path& file, std::string_view text);

}  // namespace tuko::engine
