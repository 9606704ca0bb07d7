/*
 * Pins the string hash and the random generator to fixed reference values, so that a seed text
 * keeps giving the same sequence. Further tests compare two generators draw by draw and check that
 * results stay inside their half-open ranges.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/RandomSource.h"

namespace tuko {
namespace {

TEST(StringSeedHash, ReferenceValues)
{
    EXPECT_EQ(StringSeedHash(std::string_view("")), 371857150);
    EXPECT_EQ(StringSeedHash(std::string_view("abc")), 1099313834);
}

TEST(StringSeedHash, StopsAtZeroCodeUnitAndDecodesUtf8)
{
    // The explicit length 5 keeps the zero byte and the text behind it; built from the bare
    // literal, both strings would already end at "ab".
    const std::string a("ab\0cd", 5);
    const std::string b("ab\0xy", 5);
    EXPECT_EQ(StringSeedHash(std::string_view(a)), StringSeedHash(std::string_view(b)));
    EXPECT_EQ(StringSeedHash(std::string_view(a)), StringSeedHash(std::string_view("ab")));
    // UTF-8 text hashes as its UTF-16 code units: é is one unit, 😀 two (a surrogate pair).
    EXPECT_EQ(StringSeedHash(std::string_view("\xC3\xA9t\xC3\xA9")), StringSeedHash(std::u16string_view(u"\u00e9t\u00e9")));
    EXPECT_EQ(StringSeedHash(std::string_view("\xF0\x9F\x98\x80")), StringSeedHash(std::u16string_view(u"\U0001F600")));
    // Malformed bytes still hash, deterministically.
    EXPECT_EQ(StringSeedHash(std::string_view("\xFF\xC3")), StringSeedHash(std::u16string_view(u"\uFFFD\uFFFD")));
}

TEST(RandomSource, ReferenceSequences)
{
    RandomSource zero(0);
    EXPECT_EQ(zero.Next(), 1559595546);
    EXPECT_EQ(zero.Next(), 1755192844);
    EXPECT_EQ(zero.Next(), 1649316166);

    // Same seed as above, scaled down: 1559595546 / 2147483647 is about 0.7262, and times 720 that
    // gives 522.9, cut to 522.
    RandomSource bounded(0);
    EXPECT_EQ(bounded.Next(720), 522);
    EXPECT_EQ(bounded.Next(720), 588);
    EXPECT_EQ(bounded.Next(720), 552);

    RandomSource abc(StringSeedHash(std::string_view("abc")));
    EXPECT_EQ(abc.Next(), 1817100967);
    EXPECT_EQ(abc.Next(), 616830004);
    EXPECT_EQ(abc.Next(), 1073504156);
}

TEST(RandomSource, SignOfSeedDoesNotMatterAndMinimumIsAccepted)
{
    RandomSource plus(12345);
    RandomSource minus(-12345);
    RandomSource max(INT32_MAX);
    // INT32_MIN has no positive counterpart in 32 bits; it is expected to behave like INT32_MAX.
    RandomSource min(INT32_MIN);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(plus.Next(), minus.Next());
        EXPECT_EQ(max.Next(), min.Next());
    }
}

TEST(RandomSource, EveryDrawConsumesOneValue)
{
    RandomSource a(7);
    RandomSource b(7);
    // Bounds of 1 and 0 leave 0 as the result, yet each call must still use up a value: four mixed
    // draws here match four plain ones on b.
    EXPECT_EQ(a.Next(1), 0);
    EXPECT_EQ(a.Next(0), 0);
    (void)a.NextDouble();
    (void)a.Next(-5, 5);
    for (int i = 0; i < 4; ++i) {
        (void)b.Next();
    }
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(RandomSource, RangesStayInBounds)
{
    RandomSource rng(99);
    for (int i = 0; i < 10000; ++i) {
        const double u = rng.NextDouble();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const int v = rng.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        // The width is 1073741823 + 1073741824 = 2147483647, the largest that still fits a 32-bit
        // int.
        const int w = rng.Next(INT32_MIN / 2, INT32_MAX / 2);
        ASSERT_GE(w, INT32_MIN / 2);
        ASSERT_LT(w, INT32_MAX / 2);
    }
}

}  // namespace
}  // namespace tuko
