/*
 * Pins down the exact text of shortened amounts and ordinal endings, plus the parity and rotation
 * helpers. Most amounts pass through Fmt, which calls the double form; separate tests then hold
 * the float and int forms to the same output.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "util/Math.h"

using Brindle::Math::Math;

namespace {

// Reorders the arguments so the rarely changed ones can be left out. A suffix size of -1 means no
// size tag.
std::string Fmt(double num, int precision = 2, float suffixSize = -1.0f, bool useSpace = false) {
    return Math::GetNumberWithSuffix(num, precision, useSpace, suffixSize, false);
}

TEST(NumberWithSuffix, Amounts) {
    struct Case {
        double num;
        int precision;
        const char* want;
    };
    // Amounts under 1000 are rounded to whole numbers. Above that, decimals shrink as the whole
    // part grows: 1.50K, 12.3K, 123K. The suffix is chosen before rounding, so 999.9 gives "1000"
    // and not "1.00K". 1005 must give 1.01K although 1.005 is stored slightly low in binary and
    // plain two-decimal printing would give 1.00.
    const Case cases[] = {
        {0, 2, "0"},
        {-1, 2, "0"},
        {-123456789, 2, "0"},
        {-std::numeric_limits<double>::infinity(), 2, "0"},
        {0.4, 2, "0"},
        {55.5, 2, "56"},
        {2.5, 2, "3"},  // halves away from zero, not to even
        {100, 2, "100"},
        {100.4, 2, "100"},
        {999, 2, "999"},
        {999.9, 2, "1000"},
        {1000, 2, "1.00K"},
        {1500, 2, "1.50K"},
        {1500, 1, "1.5K"},
        {1005, 2, "1.01K"},
        {1234, 0, "1K"},
        {12345, 2, "12.3K"},
        {12350, 2, "12.4K"},
        {123456, 2, "123K"},
        {1e6 - 0.4, 2, "1000K"},
        {2.5e6, 2, "2.50M"},
        {2e9, 2, "2.00B"},
        {2e12, 2, "2.00t"},
        {2e15, 2, "2.00q"},
        {2e18, 2, "2.00Q"},
        {2e21, 2, "2.00s"},
        {2e24, 2, "2.00S"},
        {2e27, 2, "2.00o"},
        {2e30, 2, "2.00n"},
        {2e33, 2, "2.00D"},
        {2e36, 2, "2.00uD"},
        {2e39, 2, "2.00dD"},
        {2e60, 2, "2.00nD"},
        {2e63, 2, "2.00V"},
        {2e93, 2, "2.00T"},
        {2e123, 2, "2.00q"},  // the tens table's "q": group 41
        {2e153, 2, "2.00Q"},
        {2e297, 2, "2.00oN"},
        {2e300, 2, "2.00C"},
        {2e303, 2, "2.00uC"},
        {1.5e306, 2, "1.50dC"},
        {DBL_MAX, 2, "180dC"},
        {std::numeric_limits<double>::infinity(), 2, "0.00dC"},
        {std::nan(""), 2, "0"},
        {1500, 4, "1.5000K"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fmt(c.num, c.precision), c.want) << "num " << c.num;
}

TEST(NumberWithSuffix, SizeTagAndSpace) {
    EXPECT_EQ(Fmt(1500, 2, 50.0f), "1.50<size=50>K</size>");
    EXPECT_EQ(Fmt(1500, 2, 12.5f), "1.50<size=12.5>K</size>");
    EXPECT_EQ(Fmt(999, 2, 50.0f), "999") << "amounts below 1000 get no tag";
    EXPECT_EQ(Fmt(1500, 2, -1.0f, true), "1.50 K");
    // The space goes outside the tag, so it keeps the size of the number.
    EXPECT_EQ(Fmt(1500, 2, 50.0f, true), "1.50 <size=50>K</size>");
    EXPECT_EQ(Fmt(5, 2, 50.0f, true), "5") << "no space without a suffix";
}

// Widening the same float keeps rounding differences out of the comparison. The last argument
// differs between the two calls, and the text must still match.
TEST(NumberWithSuffix, FloatFormWidens) {
    const float values[] = {0.0f, 55.5f, 1500.0f, 123456.0f, 3.3e20f, -4.0f};
    for (float v : values)
        EXPECT_EQ(Math::GetNumberWithSuffix(v, 2, false, 50.0f, true),
                  Math::GetNumberWithSuffix(static_cast<double>(v), 2, false, 50.0f, false))
            << v;
}

TEST(NumberWithSuffix, GemCountsTakeTheFloatForm) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it becomes 16777216.
    const int gems[] = {0, 7, 150, 2500, 16777217, -3};
    for (int g : gems)
        EXPECT_EQ(Math::GetNumberWithSuffix(g, 2, false, -1.0f, false),
                  Math::GetNumberWithSuffix(static_cast<float>(g), 2, false, -1.0f, false))
            << g;
    EXPECT_EQ(Math::GetNumberWithSuffix(2500, 2, false, -1.0f, false), "2.50K");
}

TEST(LastIntegerSuffix, Ordinals) {
    struct Case {
        int num;
        const char* want;
    };
    // The teens go by the last two digits, so 111 takes "th" while 101 takes "st". The sign is
    // ignored: -1 gives "st".
    const Case cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},    {0, "th"},  {10, "th"},
                          {11, "th"},  {12, "th"},  {13, "th"},  {21, "st"},   {22, "nd"}, {23, "rd"},
                          {101, "st"}, {111, "th"}, {112, "th"}, {1002, "nd"}, {-1, "st"}, {-11, "th"}};
    for (const Case& c : cases)
        EXPECT_EQ(Math::GetLastIntegerSuffix(c.num), c.want) << c.num;
}

TEST(MathHelpers, ParityAndRotate) {
    EXPECT_TRUE(Math::IsEven(0));
    EXPECT_TRUE(Math::IsEven(-4));
    // In C++ -3 % 2 is -1, so a comparison with 1 would miss negative odd numbers.
    EXPECT_TRUE(Math::IsOdd(-3));
    EXPECT_FALSE(Math::IsOdd(2));
    // Angles are in degrees and positive turns run counterclockwise, taking (1, 0) to (0, 1).
    const engine::Vector2 r = Math::Rotate({1, 0}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    const engine::Vector2 q = Math::Rotate({2, 1}, -180.0f);
    EXPECT_NEAR(q.x, -2.0f, 1e-5f);
    EXPECT_NEAR(q.y, -1.0f, 1e-5f);
}

}  // namespace
