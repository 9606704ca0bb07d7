/*
 * Collects the decoration entries of a board and then spends a run of sides on them, one weighted
 * draw at a time. Prepare must run first: without entries each draw leaves a side bare. Draw
 * repeats TryDraw, which lowers the remaining size itself, until nothing is left of the run.
 */
#include "board/DecorationDraw.h"

#include "board/BoardPools.h"
#include "board/GameTileDecoration.h"
#include "foundation/RandomSource.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeRewardData.h"

namespace tuko {

void DecorationDraw::Prepare(const std::vector<const ThemeRewardData*>& rewards)
{
    _entries.clear();
    if (const ThemeData* theme = _pools.Theme()) {
        _entries = theme->DecorationEntries();
    }
    for (const ThemeRewardData* reward : rewards) {
        if (reward && reward->Type() == ThemeRewardType::ExtraDecorations) {
            const auto& extra = reward->DecorationEntries();
            _entries.insert(_entries.end(), extra.begin(), extra.end());
        }
    }
    _pools.AddDecorationPools(_entries);
}

std::vector<GameTileDecoration*> DecorationDraw::Draw(std::int32_t size, RandomSource& rng)
{
    std::vector<GameTileDecoration*> result;
    std::int32_t remaining = size;
    while (remaining > 0) {
        GameTileDecoration* decoration = nullptr;
        if (TryDraw(rng, remaining, decoration)) {
            result.push_back(decoration);
        }
    }
    return result;
}

bool DecorationDraw::TryDraw(RandomSource& rng, std::int32_t& size, GameTileDecoration*& decoration)
{
    decoration = nullptr;
    const float noDecoration = _pools.Theme() ? _pools.Theme()->NoDecorationWeight() : 0.0f;
    _candidates.clear();
    float total = noDecoration;
    for (const ThemeDecorationEntry& entry : _entries) {
        if (entry.Template() && entry.Template()->Size() <= size) {
            _candidates.push_back(entry);
            total += entry.Weight();
        }
    }
    const double x = static_cast<double>(total) * rng.NextDouble();
    // The bare weight takes the low end of the roll. With bare 2 and weights 1 and 3 the total is
    // 6: a roll of 0.3 gives 1.8 and stays bare, 0.45 gives 2.7 and picks the first, 0.75 gives
    // 4.5 and picks the second.
    if (x > static_cast<double>(noDecoration)) {
        float acc = noDecoration;
        for (const ThemeDecorationEntry& entry : _candidates) {
            acc += entry.Weight();
            if (x <= static_cast<double>(acc)) {
                decoration = _pools.TakeDecoration(*entry.Template());
                // Charged even when the pool hands out nothing, so those sides stay bare.
                size -= entry.Template()->Size();
                return decoration != nullptr;
            }
        }
    }
    size -= 1;
    return false;
}

}  // namespace tuko
