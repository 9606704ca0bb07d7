/*
 * Draws random entries without repetition by sorting them on random keys, for rewards at once and
 * for decorations on each walk.
 */
#include "progression/themes/AllowedRewardsData.h"

#include <algorithm>
#include <numeric>

namespace tuko {

template <class T>
std::vector<T> DrawRandomEntries(const std::vector<T>& entries, RandomSource& rng, int count)
{
    std::vector<double> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.push_back(rng.NextDouble());
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Keys 0.7, 0.2, 0.5 give the order 1, 2, 0, so a count of 2 returns the second and third
    // entries.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // A negative count yields nothing, and one beyond the list yields the whole list shuffled.
    const std::size_t taken = std::min(order.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::vector<T> result;
    result.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        result.push_back(entries[order[i]]);
    }
    return result;
}

// The template's body is visible only here, so another entry type needs its own instantiation to
// link.
template std::vector<const ThemeRewardData*> DrawRandomEntries(const std::vector<const ThemeRewardData*>&,
                                                               RandomSource&, int);
template std::vector<ThemeDecorationEntry> DrawRandomEntries(const std::vector<ThemeDecorationEntry>&, RandomSource&,
                                                             int);

std::vector<const ThemeRewardData*> AllowedRewardsData::GetRandomEntries(RandomSource& rng, int count) const
{
    return DrawRandomEntries(entries, rng, count);
}

std::vector<ThemeDecorationEntry> AllowedThemeDecorationsData::RandomSequence::Walk() const
{
    return DrawRandomEntries(*_entries, *_rng, _count);
}

}  // namespace tuko
