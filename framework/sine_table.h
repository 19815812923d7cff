// 16-bit angles: 65536 units per turn, 0 pointing down the screen (positive y) and
// 16384 to the right. Sin16 and Cos16 read a quarter-wave table built at start-up.
#pragma once

#include "platform/win32/win32_types.h"

#define SINE_TABLE_SIZE 16384

// Both ends of the quarter wave are in the table: entry 0 is 0, entry 16383 is 1.
extern float SineTable[SINE_TABLE_SIZE];

// Its constructor fills SineTable during static initialisation.
class CSineTable {
public:
    CSineTable();
};

float Sin16(WORD nAngle);
float Cos16(WORD nAngle);
