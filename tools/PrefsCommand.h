#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tuko::tools {

// "prefs ...": the player's preference file, shown or reset.
bool IsPrefsCommand(const std::vector<std::string>& args);
// `prefs show [--data-dir DIR]` prints the file as one JSON object, key -> {"type", "value"},
// and never writes it. Exit code: 0 printed, 2 on bad usage or a missing or damaged file (one
// line on err).
// `prefs reset [--data-dir DIR] [--yes]` deletes the file, so the next start is a first start,
// once the player answers y on `in` (or gave --yes). Exit code: 0 deleted or nothing to delete,
// 1 not confirmed or the file could not be deleted, 2 bad usage.
int RunPrefsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tuko::tools
