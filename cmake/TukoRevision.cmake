# Run at every build (cmake -P): writes OUTPUT, a source file naming the program's VERSION and the
# git revision of SOURCE_DIR, or "unknown" outside a git checkout. The file is rewritten only
# when its text changes, so an unchanged tree relinks nothing.
set(revision "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --tags --always --dirty
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND described)
    set(revision "${described}")
  endif()
endif()

# file(CONFIGURE) leaves the file alone when its text is already this.
file(CONFIGURE OUTPUT "${OUTPUT}" @ONLY CONTENT [[
// Written by cmake/TukoRevision.cmake at build time.
#include "engine/version/BuildInfo.h"

namespace tuko::engine {

std::string_view ProgramVersion() { return "@VERSION@"; }
std::string_view SourceRevision() { return "@revision@"; }

}  // namespace tuko::engine
]])
