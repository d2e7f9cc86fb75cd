/*
 * Tests of int arithmetic that wraps in two's complement and of conversions held at the int
 * limits. For example, 65536 * 65536 is 2^32, which wraps to 0. Real values are cut toward zero,
 * out-of-range values and infinities take the nearer limit, and NaN gives 0.
 */
#include "foundation/WrapMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(WrapMathTest, SumsWrapAsTheProcessorDoes)
{
    EXPECT_EQ(WrapAdd(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(WrapSub(INT_MIN, 1), INT_MAX);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    EXPECT_EQ(WrapAdd(-3, 5), 2);
}

TEST(WrapMathTest, WideAndRealValuesAreHeldAtTheIntLimits)
{
    EXPECT_EQ(SaturateToInt(static_cast<long long>(INT_MAX) + 1), INT_MAX);
    EXPECT_EQ(SaturateToInt(static_cast<long long>(INT_MIN) - 1), INT_MIN);
    EXPECT_EQ(SaturateToInt(-7), -7);

    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483646.5, 2147483646},
        {2147483647.0, INT_MAX},
        {1e300, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingTrunc(c.value), c.expected) << c.value;
}

} // namespace
