// tuko: the game. Options are listed by --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/PlayMode.h"
#include "app/PlayOptions.h"
#include "engine/version/BuildInfo.h"

int main(int argc, char** argv)
{
    using namespace tuko::app;
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuko: %s (see tuko --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(PlayUsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", tuko::engine::VersionLine("tuko").c_str());
        return 0;
    }
    return RunPlay(options);
}
