#pragma once

#include <cstdint>
#include <string>

namespace tuko {

// The lesson's instruction texts, one per text index 0..8, put together from the text table;
// the empty text for any other index. Texts that end in a tap prompt ("Next" and the tap
// sprite, <sprite=0>) wait for a press anywhere; the others wait for a particular action.
std::string TutorialText(std::int32_t index);

// The number of instruction texts the lesson shows.
inline constexpr std::int32_t TutorialTextCount = 9;

}  // namespace tuko
