// Integer conversions and arithmetic as the x86 code of the game behaved: a truncation
// that does not fit gives the "integer indefinite" INT_MIN, and integer sums wrap.
#pragma once

#include <cstdint>

// Toward zero; NaN and values outside int32 give INT32_MIN.
inline int32_t TruncToInt32(float f)
{
    if (f >= -2147483648.0f && f < 2147483648.0f) {
        return (int32_t)f;
    }
    return INT32_MIN;
}

inline int32_t TruncToInt32(double d)
{
    if (d > -2147483649.0 && d < 2147483648.0) {
        return (int32_t)d;
    }
    return INT32_MIN;
}

inline int32_t WrapAdd32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t WrapSub32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t WrapMul32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
