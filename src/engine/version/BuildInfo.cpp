/*
 * Joins a program's name, its release and its source revision into one printable line.
 */
#include "engine/version/BuildInfo.h"

namespace tuko::engine {

std::string VersionLine(std::string_view program)
{
    std::string line(program);
    line += ' ';
    line += ProgramVersion();
    line += " (revision ";
    line += SourceRevision();
    line += ')';
    return line;
}

}  // namespace tuko::engine
