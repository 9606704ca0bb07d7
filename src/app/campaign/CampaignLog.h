#pragma once

#include <string>
#include <string_view>

namespace tuko {
namespace engine {
class FrameLoop;
}

namespace app {

// What the campaign tells as it goes, one line each on standard output: a screen shown, a level
// solved, an item collected, a story told. Every line, and every swap made, counts as progress;
// the watchdog reads how long ago the last came, and what the driver was waiting for meanwhile.
class CampaignLog {
public:
    explicit CampaignLog(const engine::FrameLoop& loop);

    void Line(std::string_view text);
    void Progress();
    // What the driver waits for now, for the report when it waits too long.
    void Waiting(std::string_view what) { _waiting = what; }
    const std::string& WaitingFor() const { return _waiting; }
    // Game seconds since the last progress (unscaled: a paused game is still stuck).
    double SinceProgress() const;

    // Ends the run as a failure with its reason; the first reason is the one kept.
    void Fail(std::string reason);
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }

private:
    const engine::FrameLoop& _loop;
    double _lastProgress = 0.0;
    std::string _waiting;
    std::string _failure;
};

}  // namespace app
}  // namespace tuko
