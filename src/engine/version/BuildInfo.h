#pragma once

#include <string>
#include <string_view>

namespace tuko::engine {

// The release this build belongs to, such as "0.1.0".
std::string_view ProgramVersion();
// The git revision the build was made from (git describe, "-dirty" with uncommitted changes),
// or "unknown" when it was built outside a git checkout.
std::string_view SourceRevision();
// The --version line of a program: "tuko 0.1.0 (revision 4633789)".
std::string VersionLine(std::string_view program);

}  // namespace tuko::engine
