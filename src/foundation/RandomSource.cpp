#include "foundation/RandomSource.h"

#include <random>
#include <string>

namespace tuko {

namespace {
constexpr std::int32_t MBIG = 2147483647;
constexpr std::int32_t MSEED = 161803398;

std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::int32_t Add(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
std::int32_t Sub(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }

// Decodes UTF-8 to UTF-16; malformed bytes become U+FFFD so that any text hashes.
std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char c = byte(i);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            std::size_t need = 0;
            std::uint32_t min = 0;
            if ((c & 0xE0) == 0xC0) {
                need = 1, cp = c & 0x1F, min = 0x80;
            } else if ((c & 0xF0) == 0xE0) {
                need = 2, cp = c & 0x0F, min = 0x800;
            } else if ((c & 0xF8) == 0xF0) {
                need = 3, cp = c & 0x07, min = 0x10000;
            }
            bool ok = need > 0;
            if (ok) {
                for (std::size_t k = 1; k <= need; ++k) {
                    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    cp = (cp << 6) | (byte(i + k) & 0x3F);
                }
            }
            if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                len = need + 1;
            } else {
                cp = 0xFFFD;
                len = 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}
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
    const std::int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = MSEED - subtraction;
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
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
            _seedArray[i] = v;
        }
    }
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
    const double range = static_cast<double>(maxValue) - static_cast<double>(minValue);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(NextDouble() * range) + minValue);
}

}  // namespace tuko
