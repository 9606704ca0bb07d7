/*
 * Checks that preferences survive a save and a fresh load, and that trouble on disk never costs
 * the last good file. Most tests write through one PreferenceStore and read back through a second
 * one on the same path, so that the values must come from the disk and not from memory. Failures
 * are provoked with damaged text, pipes and folders in the file's place, a file system that fails
 * at a chosen step, and a child process killed while saving. Log captures count the reports, since
 * each kind of trouble should be told once and not at every attempt.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SaveFileSystem.h"

namespace tuko::engine {
namespace {

namespace fs = std::filesystem;

// Every saved version carries its number in two keys and a payload built from it, so a mix of
// two versions shows.
std::string Payload(int version) { return std::string(static_cast<std::size_t>(3000 + version % 700), static_cast<char>('a' + version % 26)); }

// Gives each test an empty folder of its own and removes it afterwards. The store's file is only
// named here, not created, so a test that writes nothing starts from a missing file.
class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart, and the test name
        // keeps tests within one process apart.
        folder = fs::temp_directory_path() / ("tuko-prefs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run skips TearDown, and process ids are reused, so an old folder of the same
        // name may still be here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read(const fs::path& path) const
    {
        // Binary mode keeps the bytes as they are for exact comparison. A file that cannot be
        // opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const fs::path& path, const std::string& text) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::vector<fs::path> Aside() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            // The rest of the name is left open.
            if (entry.path().filename().string().rfind("prefs.corrupt-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PrefsFolder, ValuesOfEveryTypeSurviveASave)
{
    // Holds what a text format must escape or could trim: a line break, a backslash, a tab, a
    // two-byte UTF-8 letter and a space at the very end.
    const std::string awkward = "two words\nnew line\\back slash\ttab \xC3\xA9 end ";
    {
        PreferenceStore store(file);
        store.SetInt("BatterySaver", 1);
        // The magnitude of INT32_MIN does not fit an int32, so a reader that parses the digits
        // first and negates afterwards would overflow.
        store.SetInt("Negative", INT32_MIN);
        store.SetFloat("MusicVolume", 0.1f);
        store.SetFloat("Tiny", 1e-30f);
        store.SetString("Language", "English");
        store.SetString("key with spaces", awkward);
        store.SetString("Empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.Count(), 7u);
    EXPECT_EQ(store.GetInt("BatterySaver", 0), 1);
    EXPECT_EQ(store.GetInt("Negative", 0), INT32_MIN);
    // Compared exactly on purpose: the saved form has to carry enough precision to give back the
    // same float.
    EXPECT_EQ(store.GetFloat("MusicVolume", 1.0f), 0.1f);
    EXPECT_EQ(store.GetFloat("Tiny", 1.0f), 1e-30f);
    EXPECT_EQ(store.GetString("Language", ""), "English");
    EXPECT_EQ(store.GetString("key with spaces", ""), awkward);
    EXPECT_TRUE(store.HasKey("Empty"));
    // A stored empty string counts as present, so the fallback must not replace it.
    EXPECT_EQ(store.GetString("Empty", "fallback"), "");

    // A value of another type reads as absent for that type.
    std::int32_t number = 5;
    EXPECT_FALSE(store.TryGetInt("Language", number));
    // The variable started at 5, so 0 shows that a failed TryGetInt still overwrites its output.
    // Callers cannot keep a default in it.
    EXPECT_EQ(number, 0);
    // The integer 1 is not converted to 1.0; the float lookup falls back instead.
    EXPECT_EQ(store.GetFloat("BatterySaver", 0.5f), 0.5f);
}

TEST_F(PrefsFolder, DeleteAllEmptiesTheFileToo)
{
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.Save();
        // No Save follows, so the emptied state has to reach the file through DeleteAll or, at the
        // latest, the store's destruction.
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(PrefsFolder, MissingFolderIsCreatedAndMissingFileIsEmpty)
{
    // Two folder levels are missing here. Opening the store must tolerate that, and the save below
    // has to create both.
    PreferenceStore store(folder / "deeper" / "still" / "prefs");
    EXPECT_EQ(store.Count(), 0u);
    store.SetInt("x", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(folder / "deeper" / "still" / "prefs").GetInt("x", 0), 3);
}

TEST_F(PrefsFolder, DamagedFilesAreSetAsideNeverOverwritten)
{
    std::string good;
    {
        PreferenceStore store(file);
        store.SetString("CompletedLevels", "1;2;3");
        store.SetInt("LastPlayedWorldId", 2);
        store.Save();
        good = Read(file);
    }
    std::string flipped = good;
    // The replacement has the same length and is still a believable list of levels, so only a
    // check over the content can tell that it changed.
    flipped[flipped.find("1;2;3")] = '7';
    struct Case {
        const char* name;
        std::string text;
    };
    // The first row cuts the text at its middle, wherever that falls. The second cuts right after
    // a line break, so every line left is complete and only the missing remainder gives the damage
    // away.
    const Case cases[] = {
        {"torn", good.substr(0, good.size() / 2)},
        {"torn at a line end", good.substr(0, good.find('\n', 20) + 1)},
        {"flipped byte", flipped},
        {"empty", ""},
        {"garbage", "\x01\x02 not a preference file\n"},
        {"newer format", PreferenceStore::Seal("TUKO-PREFS 9\n")},
    };
    for (const Case& c : cases) {
        // Starting from an empty folder in each round keeps the count of files set aside at one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(file, c.text);
        log::Capture capture;
        PreferenceStore store(file);
        EXPECT_EQ(store.Count(), 0u) << c.name;
        EXPECT_EQ(capture.Lines().size(), 1u) << c.name;
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(Read(aside[0]), c.text) << "the damaged copy is kept as it was: " << c.name;
        ASSERT_TRUE(store.MovedAside().has_value());
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        // Read a second time because a save has happened since: it must write a new file and leave
        // the copy alone.
        EXPECT_EQ(Read(aside[0]), c.text) << c.name;
        EXPECT_EQ(PreferenceStore(file).GetInt("fresh", 0), 1) << c.name;
    }
}

// Something that is not a file where the preference file belongs: the start must not hang on it
// (a pipe blocks a plain open until someone writes), and saving must not replace it.
TEST_F(PrefsFolder, APathThatIsNoRegularFileIsLeftAlone)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "keep"); }},
        {"link to a named pipe", [this](const fs::path& p) {
             ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
             fs::create_symlink(folder / "pipe", p);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        // symlink_status does not follow links, so in the last row this records the link itself.
        // Replacing the link with a regular file would therefore show in the comparison below,
        // even with the pipe untouched.
        const auto type = fs::symlink_status(file).type();
        // A hang here is the fault under test: end the run loudly instead of waiting forever.
        ::alarm(20);
        log::Capture capture;
        PreferenceStore store(file);
        store.SetInt("x", 1);
        EXPECT_FALSE(store.Save()) << c.name;
        ::alarm(0);
        // The capture began before the store was opened, so this one line covers both the open and
        // the refused save.
        EXPECT_EQ(capture.Lines().size(), 1u) << c.name;
        EXPECT_EQ(store.GetInt("x", 0), 1) << "values stay in memory: " << c.name;
        EXPECT_EQ(fs::symlink_status(file).type(), type) << c.name;
        EXPECT_TRUE(Aside().empty()) << c.name;
        if (type == fs::file_type::directory) {
            EXPECT_TRUE(fs::exists(file / "keep")) << "the folder's content is untouched";
        }
    }
}

TEST_F(PrefsFolder, LeftoversUnderTheTemporaryNameDoNotBlockASave)
{
    ::alarm(20);
    // Opening a pipe for writing waits for a reader, so a save that simply opened the temporary
    // name would hang here. The leftover has to be removed or avoided first.
    ASSERT_EQ(::mkfifo((folder / "prefs.tmp").c_str(), 0600), 0);
    PreferenceStore store(file);
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    ::alarm(0);
    EXPECT_EQ(PreferenceStore(file).GetInt("x", 0), 1);
    EXPECT_FALSE(fs::exists(folder / "prefs.tmp"));
}

TEST_F(PrefsFolder, RefusedWriteKeepsValuesAndSaysSo)
{
    // A plain file where the folder should be: nothing can be written below it.
    Write(folder / "blocked", "x");
    PreferenceStore store(folder / "blocked" / "prefs");
    store.SetInt("kept", 9);
    // Started after the store was opened, so only what the save reports is counted.
    log::Capture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(store.GetInt("kept", 0), 9);
}

// The real file system, except that one chosen step fails with a chosen errno every time it is
// reached, as a full or read-only disk does.
class FailingFileSystem final : public SaveFileSystem {
public:
    // None equals no step that the overrides pass to Unless, so with it each call reaches the real
    // file system.
    enum class Step { None, MakeFolders, Create, Write, Sync, Close, Rename, SyncFolder };

    // May be changed while a store is using this object; the recovery part of the test sets it
    // back to None.
    Step failing = Step::None;
    int error = 0;

    int MakeFolders(const fs::path& folder) override
    {
        // The real call is wrapped in a lambda so that it runs only if Unless decides so. A
        // refused step leaves the disk as it was.
        return Unless(Step::MakeFolders, [&] { return Real().MakeFolders(folder); });
    }
    // When this step fails, fd is not set, so the caller must not write to it or close it.
    int Create(const fs::path& file, int& fd) override { return Unless(Step::Create, [&] { return Real().Create(file, fd); }); }
    int Write(int fd, std::string_view data) override
    {
        // A full disk takes part of the data before it refuses the rest.
        return Unless(Step::Write, [&] { return Real().Write(fd, data); }, [&] { Real().Write(fd, data.substr(0, data.size() / 2)); });
    }
    int Sync(int fd) override { return Unless(Step::Sync, [&] { return Real().Sync(fd); }); }
    // The descriptor goes either way.
    int Close(int fd) override { return Unless(Step::Close, [&] { return Real().Close(fd); }, [&] { Real().Close(fd); }); }
    int Rename(const fs::path& from, const fs::path& to) override
    {
        // A refused rename leaves both files in place: the old target and the finished temporary
        // file, which the store then has to clear away.
        return Unless(Step::Rename, [&] { return Real().Rename(from, to); });
    }
    int SyncFolder(const fs::path& folder) override
    {
        return Unless(Step::SyncFolder, [&] { return Real().SyncFolder(folder); });
    }
    // Never fails, because the test relies on cleanup working when it checks that no temporary
    // file is left.
    void Remove(const fs::path& file) override { Real().Remove(file); }

private:
    static SaveFileSystem& Real() { return SaveFileSystem::Posix(); }
    // The real step, or, when it is the failing one, what the failure still does and its errno.
    template <class Call, class OnFailure = void (*)()>
    int Unless(Step step, Call real, OnFailure onFailure = [] {})
    {
        if (step != failing) {
            return real();
        }
        // The partial effect comes before the return, and its own result is dropped; the caller
        // sees only the chosen errno.
        onFailure();
        return error;
    }
};

TEST_F(PrefsFolder, EveryFailingSaveStepKeepsTheLastGoodFile)
{
    using Step = FailingFileSystem::Step;
    struct Case {
        const char* name;
        Step step;
        int error;
        // A part of the expected log line that names the step; the errno's text is looked for
        // separately.
        const char* logged;
        // Whether the failed save's values are what the next start reads (the file was already
        // replaced when the failure came).
        bool newVersionKept;
    };
    // Only the folder sync comes after the rename, so it is the only row in which the new version
    // is already in place when the failure strikes.
    const Case cases[] = {
        {"folder cannot be made", Step::MakeFolders, EACCES, "cannot create the folder", false},
        {"read-only folder", Step::Create, EACCES, "cannot create", false},
        {"full disk", Step::Write, ENOSPC, "writing", false},
        {"sync of the file", Step::Sync, EIO, "syncing", false},
        {"write lost at close", Step::Close, EIO, "closing", false},
        {"rename refused", Step::Rename, EPERM, "cannot replace", false},
        {"sync of the folder", Step::SyncFolder, EIO, "syncing the folder", true},
    };
    // The same rules whether the caller writes or the background writer does; Flush makes the
    // background one's outcome known before the checks.
    for (const auto writing : {PreferenceStore::Writing::Inline, PreferenceStore::Writing::Background}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(writing == PreferenceStore::Writing::Inline ? "inline" : "background");
            fs::remove_all(folder);
            fs::create_directories(folder);
            {
                // Uses the real file system, so a good version 1 exists before anything is made to
                // fail.
                PreferenceStore first(file);
                first.SetInt("n", 1);
                first.SetString("payload", Payload(1));
                ASSERT_TRUE(first.Save());
            }
            const std::string good = Read(file);

            FailingFileSystem files;
            files.failing = c.step;
            files.error = c.error;
            // Declared after the file system it writes through, so it is destroyed first and a
            // background writer never outlives that object.
            PreferenceStore store(file, files, writing);
            const auto save = [&] { return writing == PreferenceStore::Writing::Inline ? store.Save() : store.Flush(); };
            {
                log::Capture capture;
                // Several saves failing alike, as the game retries at every screen change.
                for (int v = 2; v <= 4; ++v) {
                    store.SetInt("n", v);
                    store.SetString("payload", Payload(v));
                    EXPECT_FALSE(save());
                }
                // Three saves failed the same way, yet a single line is expected. ASSERT, because
                // the next lines index it.
                ASSERT_EQ(capture.Lines().size(), 1u) << "each failure is reported once";
                EXPECT_NE(capture.Lines()[0].find(c.logged), std::string::npos) << capture.Lines()[0];
                EXPECT_NE(capture.Lines()[0].find(std::strerror(c.error)), std::string::npos) << capture.Lines()[0];
            }
            EXPECT_EQ(store.GetInt("n", 0), 4) << "the values stay in memory";
            EXPECT_FALSE(fs::exists(folder / "prefs.tmp")) << "no half-written file is left behind";
            if (!c.newVersionKept) {
                EXPECT_EQ(Read(file), good) << "the last good file is untouched";
            }
            {
                log::Capture nextStart;
                PreferenceStore next(file);
                EXPECT_TRUE(nextStart.Lines().empty()) << "the next start finds a whole file";
                // Version 4 was the last attempt, so it is on disk when the rename got through;
                // otherwise version 1 is. For 1 the payload is 3001 times 'b', for 4 it is 3004
                // times 'e', so a mixture of the two cannot pass.
                const int n = c.newVersionKept ? 4 : 1;
                EXPECT_EQ(next.GetInt("n", 0), n);
                EXPECT_EQ(next.GetString("payload", ""), Payload(n));
            }

            // The disk recovers: the next save goes through and says so.
            files.failing = Step::None;
            log::Capture recovery;
            // Nothing was set since the last failure, so the store has to remember that a save is
            // still owed and not skip it as unchanged.
            EXPECT_TRUE(save());
            EXPECT_EQ(recovery.Lines().size(), 1u);
            EXPECT_TRUE(recovery.Contains("saved again"));
            EXPECT_EQ(PreferenceStore(file).GetInt("n", 0), 4);
        }
    }
}

TEST(PreferenceStore, InMemoryStoreWritesNothing)
{
    PreferenceStore store;
    EXPECT_TRUE(store.IsInMemory());
    store.SetInt("a", 1);
    // Succeeds although there is no file, so callers need no special case for a store in memory.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a", 0), 1);
}

TEST(PreferenceStore, DataFolderFollowsTheEnvironment)
{
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. An empty optional keeps an unset variable apart from one that is set but empty.
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto dataDir = saved("TUKO_DATA_DIR");
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };

    ::setenv("TUKO_DATA_DIR", "/tmp/override", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    // The override wins over the other two variables and is used as it stands, without a "tuko"
    // folder added below it.
    EXPECT_EQ(PreferenceStore::DefaultFolder(), fs::path("/tmp/override"));
    ::unsetenv("TUKO_DATA_DIR");
    EXPECT_EQ(PreferenceStore::DefaultFolder(), fs::path("/xdg/tuko"));
    ::setenv("XDG_DATA_HOME", "", 1);
    // An empty XDG_DATA_HOME counts as unset, so the path is built from HOME.
    EXPECT_EQ(PreferenceStore::DefaultFolder(), fs::path("/home/player/.local/share/tuko"));
    EXPECT_EQ(PreferenceStore::DefaultFile(), fs::path("/home/player/.local/share/tuko/prefs"));

    // The environment belongs to the whole process, so later tests would see these changes. The
    // checks above are EXPECT and not ASSERT, so a failed one still gets here.
    restore("TUKO_DATA_DIR", dataDir);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST_F(PrefsFolder, KilledMidSaveLeavesOneWholeVersion)
{
    {
        PreferenceStore first(file);
        first.SetInt("n", 0);
        first.SetString("payload", Payload(0));
        first.SetInt("check", 0);
        ASSERT_TRUE(first.Save());
    }
    // The fixed seed repeats the same delays in each run, though where in a save the kill lands
    // still depends on the scheduler.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The loop below has no exit, so the child never returns into the test framework or runs
        // TearDown on the shared folder. Only the signal ends it.
        if (child == 0) {
            PreferenceStore store(file);
            // Counting goes on from what the last round left on disk, which is why versions may
            // only rise from round to round.
            for (int v = store.GetInt("n", 0) + 1;; ++v) {
                store.SetInt("n", v);
                store.SetString("payload", Payload(v));
                store.SetInt("check", v * 7);
                store.Save();
            }
        }
        // Between 200 and 20199 microseconds, so the kill can land before the first save as well
        // as in the middle of a later one.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child before opening the file makes sure that it has ended and nothing
        // is still writing.
        int status = 0;
        ::waitpid(child, &status, 0);

        log::Capture capture;
        PreferenceStore store(file);
        EXPECT_FALSE(store.MovedAside().has_value()) << "round " << round;
        ASSERT_TRUE(store.HasKey("n")) << "round " << round;
        const int n = store.GetInt("n", -1);
        EXPECT_EQ(store.GetString("payload", ""), Payload(n)) << "round " << round;
        // All three keys must come from one version: n = 12 needs 3012 times 'm' as payload and 84
        // as check.
        EXPECT_EQ(store.GetInt("check", -1), n * 7) << "round " << round;
        // Equality is allowed, since a child killed early may not have completed a save.
        EXPECT_GE(n, lastSeen);
        lastSeen = n;
        // A temporary file left by the killed child is no damage to the preferences and must not
        // be reported.
        EXPECT_TRUE(capture.Lines().empty());
    }
    EXPECT_GT(lastSeen, 0) << "the child got to save at all";
}

}  // namespace
}  // namespace tuko::engine
