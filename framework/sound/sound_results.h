// Result codes of the sound engine: 0 is success, failures have the top bit set.
#pragma once

#include <cstdint>

#define SOUND_OK 0x00000000u
#define SOUND_E_FAIL 0x80000000u
#define SOUND_E_GROUP 0x80000007u
#define SOUND_E_CHANNEL 0x8000000Au
#define SOUND_E_STREAM 0x8000000Bu
#define SOUND_E_BANK 0x8000000Fu
#define SOUND_E_SLOT 0x80000011u
#define SOUND_E_NOVOICE 0x80000012u
#define SOUND_E_LIMITOFF 0x80000013u
#define SOUND_E_STALE 0x80000014u
