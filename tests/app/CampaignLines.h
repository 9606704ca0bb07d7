#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tuko::apptest {

// The lines of a campaign's output that tell its road: the front screens (not the hub, board and
// victory that every level passes through), the stories, the levels solved and the items.
inline std::vector<std::string> CampaignRoad(const std::string& out)
{
    static const std::regex road(R"(screen (Title|Story|Tutorial|WorldSelect)|story \w+|level \d+ solved|item \d+ collected)");
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, road)) {
            lines.push_back(line);
        }
    }
    return lines;
}

inline std::vector<std::string> LevelsSolved(int world, int first, int last)
{
    std::vector<std::string> lines;
    for (int level = first; level <= last; ++level) {
        lines.push_back("level " + std::to_string(world * 100 + level) + " solved");
    }
    return lines;
}

// A fresh start: the title, the intro, the lesson on its board, the first island's hub.
inline std::vector<std::string> ThroughTheIntro()
{
    return {"screen Title", "screen Story", "story Intro", "screen Tutorial", "level 1 solved"};
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace tuko::apptest
