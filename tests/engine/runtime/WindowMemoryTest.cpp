/*
 * Follows a window's remembered size and full-screen state across several runs. Each inner block
 * of the first test plays one run: it opens a store on the same file, lets a WindowMemory record
 * what happens to a headless window, and saves. Only what was saved reaches the next block, so the
 * Save calls are part of the sequence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <unistd.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/WindowMemory.h"

namespace tuko::engine {
namespace {

struct WindowMemoryFile : ::testing::Test {
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Leftovers under a reused id are removed next, so the first run finds no preferences.
        folder = std::filesystem::temp_directory_path() / ("tuko-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path File() const { return folder / "prefs"; }

    std::filesystem::path folder;
};

TEST_F(WindowMemoryFile, TheNextRunOpensAsThePlayerLeftTheWindow)
{
    {
        PreferenceStore store(File());
        EXPECT_EQ(WindowMemory::StoredSize(store), std::nullopt) << "a first run has nothing to go by";
        HeadlessPlatform window({540, 960});
        WindowMemory memory(window, store);
        window.SetScreenSize({720, 1100});
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(File());
        EXPECT_EQ(WindowMemory::StoredSize(store), glm::ivec2(720, 1100));
        EXPECT_FALSE(WindowMemory::StoredFullscreen(store));
        HeadlessPlatform window(*WindowMemory::StoredSize(store));
        WindowMemory memory(window, store);
        window.SetFullscreen(true);
        // The desktop's size arrives while the window is full screen, so the next run must still
        // find 720x1100.
        window.SetScreenSize({1920, 1080});
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(File());
        EXPECT_TRUE(WindowMemory::StoredFullscreen(store));
        EXPECT_EQ(WindowMemory::StoredSize(store), glm::ivec2(720, 1100)) << "full screen keeps the window's own size for later";
        HeadlessPlatform window({1920, 1080});
        window.SetFullscreen(true);
        WindowMemory memory(window, store);
        // Out of full screen the window first still has the desktop's size, then its own.
        window.SetFullscreen(false);
        // The window still measures 1920x1080 here. Storing that on leaving full screen would lose
        // the player's own size; the next size change is the one to record.
        EXPECT_EQ(WindowMemory::StoredSize(store), glm::ivec2(720, 1100));
        window.SetScreenSize({700, 1000});
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(File());
    EXPECT_FALSE(WindowMemory::StoredFullscreen(store));
    EXPECT_EQ(WindowMemory::StoredSize(store), glm::ivec2(700, 1000));
}

TEST_F(WindowMemoryFile, SizesNoWindowCouldHaveAreIgnored)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // In the last three cases the height alone would be acceptable, so one bad side is enough to
    // discard the whole size.
    for (const Case c : {Case{"zero", 0, 0}, Case{"negative", -500, 800}, Case{"a sliver", 40, 900}, Case{"huge", 100000, 900}}) {
        SCOPED_TRACE(c.name);
        PreferenceStore store;
        store.SetInt(WindowMemory::WidthKey, c.width);
        store.SetInt(WindowMemory::HeightKey, c.height);
        EXPECT_EQ(WindowMemory::StoredSize(store), std::nullopt);
    }
}

}  // namespace
}  // namespace tuko::engine
