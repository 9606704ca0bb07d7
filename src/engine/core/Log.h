#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tuko::engine::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Replaces where log lines go; an empty sink restores the default (standard error).
void SetSink(Sink sink);
// The default sink prints warnings and errors; information lines only when the environment
// variable TUKO_LOG is "info", so a player's terminal stays quiet. Sinks see every line.
bool PrintsInfo();
void Write(Level level, std::string_view message);

inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

// Collects every line written while it lives; tests assert on what was logged.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;

private:
    std::vector<std::string> _lines;
};

}  // namespace tuko::engine::log
