/*
 * Turns a number or a text into a repeatable stream of random values. Seed fills a 55-element
 * table, InternalSample walks two indices round it and overwrites one element per draw, and the
 * public draws scale that sample. Each draw changes the state, so adding, dropping or reordering
 * draws changes the values that follow.
 */
#include "foundation/RandomSource.h"

#include <random>
#include <string>

#include "foundation/Utf8.h"

namespace tuko {

namespace {
constexpr std::int32_t MBIG = 2147483647;
constexpr std::int32_t MSEED = 161803398;

// Sums are formed in uint32_t because signed overflow is undefined, while unsigned arithmetic
// wraps.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::int32_t Add(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
std::int32_t Sub(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }

}  // namespace

std::int32_t StringSeedHash(std::u16string_view text)
{
    std::uint32_t h1 = 5381u;
    std::uint32_t h2 = 5381u;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::uint32_t c = text[k];
        if (c == 0) {
            break;
        }
        // Even positions feed h1 and odd ones h2; the two are only mixed at the end.
        if (k % 2 == 0) {
            h1 = (h1 * 33u) ^ c;
        } else {
            h2 = (h2 * 33u) ^ c;
        }
    }
    return Wrap(h1 + h2 * 1566083941u);
}

std::int32_t StringSeedHash(std::string_view utf8)
{
    // The converted string is a temporary that lives until the call returns, so the view stays
    // valid.
    return StringSeedHash(std::u16string_view(Utf8ToUtf16(utf8)));
}

RandomSource::RandomSource()
{
    std::random_device device;
    Seed(static_cast<std::int32_t>(device()));
}

RandomSource::RandomSource(std::int32_t seed) { Seed(seed); }

void RandomSource::Seed(std::int32_t seed)
{
    // INT32_MIN has no positive counterpart, so MBIG stands in. Dropping the sign means seeds 5
    // and -5 give the same sequence.
    const std::int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = MSEED - subtraction;
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1..54 reaches the slots 1..54 once each (21, 42, 8,
        // ...). Slot 0 stays unused.
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) {
            mk = Add(mk, MBIG);
        }
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // Element 55 starts out negative, so the difference can leave the int range; the
            // reference sequences rely on it wrapping.
            std::int32_t v = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (v < 0) {
                v = Add(v, MBIG);
            }
            // Written in place: from i = 25 on, the partner slot already holds this round's value,
            // so the loop order matters.
            _seedArray[i] = v;
        }
    }
    // Both indices advance before use, so the first draw reads slots 1 and 22.
    _inext = 0;
    _inextp = 21;
}

std::int32_t RandomSource::InternalSample()
{
    if (++_inext >= 56) {
        _inext = 1;
    }
    if (++_inextp >= 56) {
        _inextp = 1;
    }
    std::int32_t r = Sub(_seedArray[_inext], _seedArray[_inextp]);
    // Keeps the sample below MBIG, so NextDouble stays below 1.
    if (r == MBIG) {
        --r;
    }
    if (r < 0) {
        r = Add(r, MBIG);
    }
    _seedArray[_inext] = r;
    return r;
}

std::int32_t RandomSource::Next() { return InternalSample(); }

double RandomSource::NextDouble() { return InternalSample() * (1.0 / MBIG); }

std::int32_t RandomSource::Next(std::int32_t maxValue)
{
    return static_cast<std::int32_t>(NextDouble() * maxValue);
}

std::int32_t RandomSource::Next(std::int32_t minValue, std::int32_t maxValue)
{
    // Taken in double because the difference of two int32 values may not fit in one. For -2 and 3
    // the range is 5, and a draw of 0.5 gives 2.5, cut to 2, plus -2 = 0.
    const double range = static_cast<double>(maxValue) - static_cast<double>(minValue);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(NextDouble() * range) + minValue);
}

}  // namespace tuko
