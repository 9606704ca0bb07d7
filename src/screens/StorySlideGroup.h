#pragma once

#include <cstdint>

namespace tuko {

// The groups of story slides: before the tutorial, after each world, after the last.
enum class StorySlideGroup : std::int32_t {
    Intro = 0,
    EndOfWorld1 = 1,
    EndOfWorld2 = 2,
    EndOfWorld3 = 3,
    EndOfWorld4 = 4,
    EndOfWorld5 = 5,
    Outro = 6,
};

inline constexpr int StorySlideGroupCount = 7;

}  // namespace tuko
