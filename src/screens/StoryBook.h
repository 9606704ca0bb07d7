#pragma once

#include <vector>

#include "screens/StoryScreen.h"

namespace tuko {

// The story of Tuko's islands: seven groups of two to four slides, pictures described for the
// painter and words through the text table.
std::vector<StoryScreen::SlideGroupEntry> TukoStoryBook();

}  // namespace tuko
