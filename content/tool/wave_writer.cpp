/*
 * Builds a complete 16-bit PCM WAVE file in memory, header first, and writes it in one call.
 */
#include "content/tool/wave_writer.h"

#include "content/tool/file_util.h"

namespace content {

bool WriteWave16(const std::string& strFile, uint32_t nChannels, uint32_t nRate, const std::vector<int16_t>& vecSamples)
{
    const uint32_t nDataBytes = (uint32_t)(vecSamples.size() * 2);
    const uint32_t nBlockAlign = nChannels * 2;
    std::vector<uint8_t> vecOut;
    vecOut.reserve(44 + nDataBytes + 1);
    PutTag(vecOut, "RIFF");
    // This size counts everything after its own eight bytes: "WAVE", the format chunk, the data
    // header and the data. For 100 samples that is 36 + 200 = 236, in a file of 244 bytes.
    PutU32(vecOut, 4 + 8 + 16 + 8 + nDataBytes + (nDataBytes & 1));
    PutTag(vecOut, "WAVE");
    PutTag(vecOut, "fmt ");
    PutU32(vecOut, 16);
    PutU16(vecOut, 1); // PCM
    PutU16(vecOut, nChannels);
    PutU32(vecOut, nRate);
    PutU32(vecOut, nRate * nBlockAlign);
    PutU16(vecOut, nBlockAlign);
    PutU16(vecOut, 16);
    PutTag(vecOut, "data");
    PutU32(vecOut, nDataBytes);
    for (int16_t nSample : vecSamples) {
        PutU16(vecOut, (uint16_t)nSample);
    }
    if (nDataBytes & 1) {
        vecOut.push_back(0); // chunks are word aligned
    }
    return WriteFileBytes(strFile, vecOut);
}

} // namespace content
