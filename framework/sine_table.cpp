#include "framework/sine_table.h"

#include <cmath>

float SineTable[SINE_TABLE_SIZE];

CSineTable::CSineTable()
{
    // The float constants for 1/16383 and 2*pi, widened: the argument is formed in the
    // precision the table was first computed in, then stored as float.
    const double dStep = (double)6.103888e-5f;
    const double dTwoPi = (double)6.2831855f;
    for (int i = 0; i < SINE_TABLE_SIZE; ++i) {
        SineTable[i] = (float)std::sin((double)i * dStep * 0.25 * dTwoPi);
    }
}

static CSineTable s_SineTable;

float Sin16(WORD nAngle)
{
    DWORD nQuadrant = nAngle >> 14;
    DWORD nIndex = nAngle & 0x3FFF;
    if (nQuadrant & 1) {
        nIndex = 0x3FFF - nIndex;
    }
    float fValue = SineTable[nIndex];
    return (nQuadrant & 2) ? -fValue : fValue;
}

float Cos16(WORD nAngle) { return Sin16((WORD)(nAngle + 16384)); }
