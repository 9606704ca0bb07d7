#pragma once

#include <vector>

#include "foundation/RandomSource.h"
#include "progression/themes/ThemeDecorationEntry.h"
#include "progression/themes/ThemeRewardData.h"

namespace tuko {

// Draws `count` entries without repetition: one key per entry in list order (whatever count
// is), sorted by key with ties in list order, then the first `count`.
template <class T>
std::vector<T> DrawRandomEntries(const std::vector<T>& entries, RandomSource& rng, int count);

// The rewards a world's boards may draw.
struct AllowedRewardsData {
    std::vector<const ThemeRewardData*> entries;

    const std::vector<const ThemeRewardData*>& Entries() const { return entries; }
    std::vector<const ThemeRewardData*> GetRandomEntries(RandomSource& rng, int count) const;
};

// The decorations a world allows. The draw is lazy: keys are drawn from the generator when the
// sequence is walked, and again on every further walk.
struct AllowedThemeDecorationsData {
    class RandomSequence {
    public:
        RandomSequence(const std::vector<ThemeDecorationEntry>& entries, RandomSource& rng, int count)
            : _entries(&entries), _rng(&rng), _count(count)
        {
        }
        // One walk: draws new keys and returns the chosen entries in order.
        std::vector<ThemeDecorationEntry> Walk() const;

    private:
        const std::vector<ThemeDecorationEntry>* _entries;
        RandomSource* _rng;
        int _count;
    };

    std::vector<ThemeDecorationEntry> entries;

    const std::vector<ThemeDecorationEntry>& Entries() const { return entries; }
    RandomSequence GetRandomEntries(RandomSource& rng, int count) const { return {entries, rng, count}; }
};

}  // namespace tuko
