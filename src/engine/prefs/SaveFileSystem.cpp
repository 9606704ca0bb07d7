#include "engine/prefs/SaveFileSystem.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tuko::engine {

namespace {

class PosixFileSystem final : public SaveFileSystem {
public:
    int MakeFolders(const std::filesystem::path& folder) override
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        return ec ? ec.value() : 0;
    }

    int Create(const std::filesystem::path& file, int& fd) override
    {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        return fd < 0 ? errno : 0;
    }

    int Write(int fd, std::string_view data) override
    {
        while (!data.empty()) {
            const ssize_t n = ::write(fd, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }

    int Sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

    // No retry on EINTR: the descriptor is gone either way on Linux.
    int Close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int SyncFolder(const std::filesystem::path& folder) override
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        int error = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // Some file systems cannot sync a folder at all; there is nothing more to wait for.
        if (error == EINVAL) {
            error = 0;
        }
        return error;
    }

    void Remove(const std::filesystem::path& file) override { ::unlink(file.c_str()); }
};

}  // namespace

SaveFileSystem& SaveFileSystem::Posix()
{
    static PosixFileSystem posix;
    return posix;
}

std::optional<std::string> WriteWhole(SaveFileSystem& files, const std::filesystem::path& file, std::string_view text)
{
    const auto because = [](int error) { return std::string(" (") + std::strerror(error) + ")"; };
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (const int error = files.MakeFolders(folder)) {
        return "Preferences not saved: cannot create the folder " + folder.string() + because(error);
    }
    // A fresh file every time: whatever a crash or someone else left under the temporary name
    // (a pipe would block the open) is dropped rather than written through.
    files.Remove(temp);
    int fd = -1;
    if (const int error = files.Create(temp, fd)) {
        return "Preferences not saved: cannot create " + temp.string() + because(error);
    }
    const char* step = "writing";
    int error = files.Write(fd, text);
    if (error == 0) {
        step = "syncing";
        error = files.Sync(fd);
    }
    // Some file systems report a lost write only at close.
    if (const int closeError = files.Close(fd); error == 0 && closeError != 0) {
        step = "closing";
        error = closeError;
    }
    if (error != 0) {
        files.Remove(temp);
        return std::string("Preferences not saved: ") + step + " " + temp.string() + " failed" + because(error);
    }
    if (const int renameError = files.Rename(temp, file)) {
        files.Remove(temp);
        return "Preferences not saved: cannot replace " + file.string() + because(renameError);
    }
    // The rename is only durable once the folder entry is on disk too. The file is whole either
    // way; counting it a failure makes the next save write it again.
    if (const int syncError = files.SyncFolder(folder)) {
        return "Preferences saved, but a power cut could undo it: syncing the folder " + folder.string() + " failed" +
               because(syncError);
    }
    return std::nullopt;
}

}  // namespace tuko::engine
