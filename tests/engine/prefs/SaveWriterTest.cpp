// The store writing in the background, as the game runs it: saves return at once, the disk only
// ever holds whole versions with the newest last, and failures reach the log on the caller's
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SaveFileSystem.h"

namespace tuko::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The real file system with a gate before each sync, so a test can hold a write half-way, and a
// switch that makes every write refuse like a full disk.
class GatedFileSystem final : public SaveFileSystem {
public:
    void Close()
    {
        std::lock_guard lock(_mutex);
        _open = false;
    }
    void Open()
    {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _changed.notify_all();
    }
    void OpenAfter(std::chrono::milliseconds delay)
    {
        _opener = std::jthread([this, delay] {
            std::this_thread::sleep_for(delay);
            Open();
        });
    }
    // Until a write is held at the gate.
    void WaitForHeldWrite()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _held > 0; });
    }
    int Writes() const { return _writes; }

    std::atomic<int> failWith = 0;

    int MakeFolders(const fs::path& folder) override { return Posix().MakeFolders(folder); }
    int Create(const fs::path& file, int& fd) override { return Posix().Create(file, fd); }
    int Write(int fd, std::string_view data) override
    {
        ++_writes;
        return failWith ? failWith.load() : Posix().Write(fd, data);
    }
    int Sync(int fd) override
    {
        std::unique_lock lock(_mutex);
        ++_held;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _open; });
        --_held;
        lock.unlock();
        return Posix().Sync(fd);
    }
    int Close(int fd) override { return Posix().Close(fd); }
    int Rename(const fs::path& from, const fs::path& to) override { return Posix().Rename(from, to); }
    int SyncFolder(const fs::path& folder) override { return Posix().SyncFolder(folder); }
    void Remove(const fs::path& file) override { Posix().Remove(file); }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = true;
    int _held = 0;
    std::atomic<int> _writes = 0;
    std::jthread _opener;  // last: joined before the gate goes
};

class BackgroundSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tuko-writer-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs";
    }
    void TearDown() override { fs::remove_all(folder); }

    // What the next start would read: -1 when the file is missing or not whole.
    int OnDisk() const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        const auto values = PreferenceStore::Parse(text.str(), error);
        if (!values || !values->count("n")) {
            return -1;
        }
        return std::get<std::int32_t>(values->at("n"));
    }

    PreferenceStore Store() { return PreferenceStore(file, files, PreferenceStore::Writing::Background); }

    GatedFileSystem files;
    fs::path folder;
    fs::path file;
};

TEST_F(BackgroundSaves, ABurstOfSavesWritesTheNewestAndSkipsTheRest)
{
    PreferenceStore store = Store();
    files.Close();
    store.SetInt("n", 1);
    store.Save();
    files.WaitForHeldWrite();
    // The first write is stuck in its sync; every save meanwhile returns at once.
    for (int v = 2; v <= 100; ++v) {
        store.SetInt("n", v);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(OnDisk(), -1) << "nothing has landed yet";
    files.Open();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(OnDisk(), 100);
    EXPECT_EQ(files.Writes(), 2) << "the first write and the newest text, nothing in between";
}

TEST_F(BackgroundSaves, FlushAndDestructionWaitForTheWrite)
{
    {
        PreferenceStore store = Store();
        files.Close();
        store.SetInt("n", 1);
        store.Save();
        files.OpenAfter(50ms);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(OnDisk(), 1);

        files.Close();
        store.SetInt("n", 2);
        store.Save();
        files.WaitForHeldWrite();
        store.SetInt("n", 3);
        store.Save();  // waiting behind the held one when the store goes
        files.OpenAfter(50ms);
    }
    EXPECT_EQ(OnDisk(), 3);
}

TEST_F(BackgroundSaves, AFailureIsToldOnceOnTheSavingThreadAndRetried)
{
    {
        PreferenceStore first = Store();
        first.SetInt("n", 1);
        ASSERT_TRUE(first.Flush());
    }
    struct Line {
        std::thread::id thread;
        std::string text;
    };
    std::mutex linesMutex;
    std::vector<Line> lines;
    log::SetSink([&](log::Level, std::string_view text) {
        std::lock_guard lock(linesMutex);
        lines.push_back({std::this_thread::get_id(), std::string(text)});
    });

    PreferenceStore store = Store();
    files.failWith = ENOSPC;
    for (int v = 2; v <= 5; ++v) {
        store.SetInt("n", v);
        store.Save();
        std::this_thread::sleep_for(2ms);  // let some writes finish between saves
    }
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(OnDisk(), 1) << "the last good file is intact";
    EXPECT_EQ(store.GetInt("n", 0), 5);

    // The disk recovers: with no new change, the failed save is still owed and goes through.
    files.failWith = 0;
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(OnDisk(), 5);
    log::SetSink({});

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("writing"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("saved again"), std::string::npos) << lines[1].text;
    for (const Line& line : lines) {
        EXPECT_EQ(line.thread, std::this_thread::get_id()) << line.text;
    }
}

}  // namespace
}  // namespace tuko::engine
