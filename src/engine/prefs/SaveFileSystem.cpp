#include "engine/prefs/SaveFileSystem.h"

#include <cerrno>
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

}  // namespace tuko::engine
