// The full campaign three times in a row. Under AddressSanitizer (a TUKO_ASAN build) every run
// must end without a memory error or a leak; in a plain build each run's peak resident memory is
// reported and must not grow from one run to the next.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/faults/GameRun.h"

namespace tuko::faults {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

TEST(Soak, TheFullCampaignThreeTimesInARow)
{
    const char* longTests = std::getenv("TUKO_LONG_TESTS");
    if (!longTests || std::string(longTests) != "1") {
        GTEST_SKIP() << "takes many minutes; set TUKO_LONG_TESTS=1 to run it";
    }
    ScratchFolder scratch("soak");
    if (!HasCampaign(TUKO_PATH, scratch.Path())) {
        GTEST_SKIP() << "this game has no --campaign driver yet";
    }
    if (kUnderAsan) {
        ::setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
    }

    std::vector<long> peaks;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path data = scratch.Path() / ("data-" + std::to_string(run));
        const auto start = std::chrono::steady_clock::now();
        GameRun game(TUKO_PATH, {"--headless", "--autoplay", "--campaign", "--data-dir", data.string()}, scratch.Path());
        const GameRun::Ending ending = game.Wait(std::chrono::minutes(kUnderAsan ? 60 : 20));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(ending.exited && ending.status == 0) << "the campaign did not end cleanly\n" << game.Err();
        EXPECT_EQ(game.Err().find("Sanitizer"), std::string::npos) << game.Err();
        std::printf("soak run %d: %.1f s, peak resident memory %.1f MiB%s\n", run, seconds, ending.peakKiB / 1024.0,
                    kUnderAsan ? " (under AddressSanitizer)" : "");
        std::fflush(stdout);
        RecordProperty("peak_kib_run_" + std::to_string(run), std::to_string(ending.peakKiB));
        peaks.push_back(ending.peakKiB);
    }
    if (!kUnderAsan) {
        // Same campaign, fresh folder: the runs differ by allocator and thread noise (up to about
        // 8 MiB of 85 seen here), not by a trend.
        for (std::size_t i = 1; i < peaks.size(); ++i) {
            EXPECT_LE(peaks[i], peaks[0] + peaks[0] / 10 + 4096)
                << "peak resident memory grew from " << peaks[0] << " KiB in run 1 to " << peaks[i] << " KiB in run " << i + 1;
        }
    }
}

}  // namespace
}  // namespace tuko::faults
