/*
 * Pairs each listed text id with its name at compile time and finds names by binary search. kIds
 * is derived from kNames in the same order, so a position found in one is valid in the other. The
 * static assertions hold the list to the order the search needs and to the table length that
 * LanguageManager allocates.
 */
#include "services/LanguageTextId.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace tuko {
namespace {

// Builds the id and its text from one spelling, so the two cannot drift apart.
#define TUKO_TEXT_ID(name) std::pair{LanguageTextId::name, std::string_view(#name)}
constexpr std::array kNames{
    TUKO_TEXT_ID(Yes), TUKO_TEXT_ID(No), TUKO_TEXT_ID(Back), TUKO_TEXT_ID(OK), TUKO_TEXT_ID(TapToPlay),
    TUKO_TEXT_ID(Continue), TUKO_TEXT_ID(Resume), TUKO_TEXT_ID(Quit), TUKO_TEXT_ID(Paused),
    TUKO_TEXT_ID(PrivacyPolicy), TUKO_TEXT_ID(PrivacyPolicyContent), TUKO_TEXT_ID(PrivacyPolicyAgreement),
    TUKO_TEXT_ID(QuitPrompt), TUKO_TEXT_ID(Settings), TUKO_TEXT_ID(SFX), TUKO_TEXT_ID(Music),
    TUKO_TEXT_ID(Language), TUKO_TEXT_ID(BatterySaver),
    TUKO_TEXT_ID(Victory1), TUKO_TEXT_ID(Victory2), TUKO_TEXT_ID(Victory3), TUKO_TEXT_ID(Victory4),
    TUKO_TEXT_ID(Victory5), TUKO_TEXT_ID(Victory6),
    TUKO_TEXT_ID(TutorialNext), TUKO_TEXT_ID(Tutorial1), TUKO_TEXT_ID(Tutorial2), TUKO_TEXT_ID(Tutorial3),
    TUKO_TEXT_ID(Tutorial4), TUKO_TEXT_ID(Tutorial5), TUKO_TEXT_ID(Tutorial6), TUKO_TEXT_ID(Tutorial7),
    TUKO_TEXT_ID(Tutorial8), TUKO_TEXT_ID(Tutorial9), TUKO_TEXT_ID(Tutorial10), TUKO_TEXT_ID(Tutorial11),
    TUKO_TEXT_ID(Tutorial12), TUKO_TEXT_ID(Tutorial13), TUKO_TEXT_ID(Tutorial14), TUKO_TEXT_ID(Tutorial15),
    TUKO_TEXT_ID(Tutorial16), TUKO_TEXT_ID(Tutorial17), TUKO_TEXT_ID(Tutorial18), TUKO_TEXT_ID(Tutorial19),
    TUKO_TEXT_ID(Tutorial20), TUKO_TEXT_ID(Tutorial21), TUKO_TEXT_ID(Tutorial22),
    TUKO_TEXT_ID(StoryIntro1), TUKO_TEXT_ID(StoryIntro2), TUKO_TEXT_ID(StoryIntro3), TUKO_TEXT_ID(StoryEndOfWorld1A), TUKO_TEXT_ID(StoryEndOfWorld1B), TUKO_TEXT_ID(StoryEndOfWorld2A), TUKO_TEXT_ID(StoryEndOfWorld2B), TUKO_TEXT_ID(StoryEndOfWorld3A), TUKO_TEXT_ID(StoryEndOfWorld3B), TUKO_TEXT_ID(StoryEndOfWorld4A), TUKO_TEXT_ID(StoryEndOfWorld4B), TUKO_TEXT_ID(StoryEndOfWorld5A), TUKO_TEXT_ID(StoryEndOfWorld5B), TUKO_TEXT_ID(StoryOutro1), TUKO_TEXT_ID(StoryOutro2), TUKO_TEXT_ID(StoryOutro3),
};
#undef TUKO_TEXT_ID

// The ids alone in one contiguous array, which is what AllLanguageTextIds hands out as a span and
// what the search runs over.
constexpr auto kIds = [] {
    std::array<LanguageTextId, kNames.size()> ids{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        ids[i] = kNames[i].first;
    }
    return ids;
}();

// std::lower_bound needs ascending ids, so a new entry goes into kNames at the place its value
// demands, not simply at the end.
static_assert(std::is_sorted(kIds.begin(), kIds.end()));
// The last id is 1262, so the count must be 1263. Adding a larger id stops the build until the
// count follows.
static_assert(static_cast<std::size_t>(kIds.back()) + 1 == LanguageTextIdCount);

}  // namespace

std::span<const LanguageTextId> AllLanguageTextIds() { return kIds; }

std::string ToString(LanguageTextId id)
{
    // Finds the first id not below the one asked for, hence the equality test. For 18 it lands on
    // Victory1 (1000), which differs, so the result is "18".
    const auto it = std::lower_bound(kIds.begin(), kIds.end(), id);
    if (it != kIds.end() && *it == id) {
        return std::string(kNames[static_cast<std::size_t>(it - kIds.begin())].second);
    }
    // Never used by the game; a readable number keeps a bad id visible.
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace tuko
