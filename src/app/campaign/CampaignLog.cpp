#include "app/campaign/CampaignLog.h"

#include <cstdio>

#include "engine/core/FrameLoop.h"

namespace tuko::app {

CampaignLog::CampaignLog(const engine::FrameLoop& loop) : _loop(loop), _lastProgress(loop.GetClock().UnscaledTime()) {}

void CampaignLog::Line(std::string_view text)
{
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    // A test or a pipe reads along while the run goes on.
    std::fflush(stdout);
    Progress();
}

void CampaignLog::Progress() { _lastProgress = _loop.GetClock().UnscaledTime(); }

double CampaignLog::SinceProgress() const { return _loop.GetClock().UnscaledTime() - _lastProgress; }

void CampaignLog::Fail(std::string reason)
{
    if (_failure.empty()) {
        _failure = std::move(reason);
    }
}

}  // namespace tuko::app
