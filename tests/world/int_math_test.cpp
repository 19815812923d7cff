/*
 * Pins down float-to-int truncation and 32-bit wrapping arithmetic at the limits of the int range,
 * where plain C++ leaves the result undefined.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "framework/int_math.h"

TEST(IntMathTest, TruncationTowardZeroGivesIndefiniteWhenOutOfRange)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The floats next to 2^31 are 2147483520 below and 2147483648 itself, so the first is the
    // largest that fits. INT_MIN is also the true result for -2147483648, so it does not by itself
    // prove a failure.
    const struct {
        float f;
        int32_t nExpected;
    } aFloat[] = {
        {1.9f, 1},
        {-1.9f, -1},
        {2147483520.0f, 2147483520},
        {2147483648.0f, INT_MIN},
        {-2147483648.0f, INT_MIN},
        {-2147483904.0f, INT_MIN},
        {fNaN, INT_MIN},
        {fInf, INT_MIN},
        {-fInf, INT_MIN},
        {1e30f, INT_MIN},
    };
    for (const auto& c : aFloat) {
        EXPECT_EQ(c.nExpected, TruncToInt32(c.f)) << c.f;
    }
    const struct {
        double d;
        int32_t nExpected;
    } aDouble[] = {
        {-2147483648.9, INT_MIN}, {2147483647.9, INT_MAX}, {2147483648.0, INT_MIN}, {-2147483649.0, INT_MIN}, {-0.5, 0},
        {std::nan(""), INT_MIN},
    };
    for (const auto& c : aDouble) {
        EXPECT_EQ(c.nExpected, TruncToInt32(c.d)) << c.d;
    }
}

TEST(IntMathTest, WrappingOperationsWrapModulo32Bits)
{
    EXPECT_EQ(INT_MIN, WrapAdd32(INT_MAX, 1));
    EXPECT_EQ(INT_MAX, WrapSub32(INT_MIN, 1));
    // 2 * (2^31 - 1) = 2^32 - 2, which wraps to -2.
    EXPECT_EQ(-2, WrapMul32(INT_MAX, 2));
    EXPECT_EQ(0, WrapMul32(65536, 65536));
    EXPECT_EQ(7, WrapAdd32(3, 4));
    EXPECT_EQ(-1, WrapSub32(3, 4));
}
