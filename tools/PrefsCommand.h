#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tuko::tools {

// "prefs ...": looks at the player's preference file without ever writing it.
bool IsPrefsCommand(const std::vector<std::string>& args);
// `prefs show [--data-dir DIR]` prints the file as one JSON object, key -> {"type", "value"}.
// Exit code: 0 printed, 2 on bad usage or a missing or damaged file (one line on err).
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tuko::tools
