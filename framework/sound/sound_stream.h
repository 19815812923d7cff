// What a music source reports and a stream buffer is made from, and the engine's
// record of one music stream channel.
#pragma once

#include <cstdint>

struct StreamFormat {
    uint32_t nTag;
    uint32_t nRate;
    uint32_t nChannels;
    uint32_t nBits;
};

struct SoundStreamChannel {
    int32_t nBuffer; // -1: none
    int32_t nVoice;  // -1: not playing
    uint16_t nGroup;
};
