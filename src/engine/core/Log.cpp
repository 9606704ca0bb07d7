/*
 * Sends each log line to the installed sink, or to standard error when there is none. One mutex
 * guards both replacing the sink and writing, so lines from several threads don't interleave.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <mutex>

namespace tuko::engine::log {
namespace {

std::mutex& SinkMutex()
{
    // A function-local static is built on first use, so logging also works while other static
    // objects are being initialised.
    static std::mutex mutex;
    return mutex;
}

Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}

const char* Prefix(Level level)
{
    switch (level) {
    case Level::Info: return "";
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
    }
    return "";
}

}  // namespace

bool PrintsInfo()
{
    // The environment is read once; later changes to the variable have no effect.
    static const bool prints = [] {
        const char* value = std::getenv("TUKO_LOG");
        return value != nullptr && std::string_view(value) == "info";
    }();
    return prints;
}

void SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Write(Level level, std::string_view message)
{
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not log or call SetSink itself.
        CurrentSink()(level, message);
        return;
    }
    if (level == Level::Info && !PrintsInfo()) {
        return;
    }
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "tuko: %s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

Capture::Capture()
{
    SetSink([this](Level, std::string_view message) { _lines.emplace_back(message); });
}

// Goes back to the default sink, not to one that was set before the capture.
Capture::~Capture() { SetSink({}); }

bool Capture::Contains(std::string_view text) const
{
    for (const auto& line : _lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace tuko::engine::log
