// Event tables made in memory for tests: one call per record, or raw bytes for tables
// that a file could hold but the game must refuse.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "world/stage_event.h"

class CStageEventBuilder {
public:
    CStageEventBuilder& Add(DWORD nTime, DWORD nType, std::initializer_list<LONG> params = {})
    {
        StageEventRecord rec = {nTime, nType, {0, 0, 0, 0, 0, 0}};
        int i = 0;
        for (LONG n : params) {
            rec.anParam[i++] = n;
        }
        vecRecords.push_back(rec);
        return *this;
    }
    CStageEventBuilder& Spawn(DWORD nTime, LONG nKind, LONG nX, LONG nY, LONG nValue3 = 0, LONG nValue4 = 0)
    {
        return Add(nTime, STAGE_EVENT_SPAWN, {nKind, nX, nY, nValue3, nValue4});
    }
    CStageEventBuilder& Speed(DWORD nTime, LONG nLayer, float fSpeed)
    {
        LONG nBits;
        std::memcpy(&nBits, &fSpeed, sizeof(nBits));
        return Add(nTime, STAGE_EVENT_BG_SPEED, {nLayer, 0, 0, 0, 0, nBits});
    }
    CStageEventBuilder& End(DWORD nTime) { return Add(nTime, STAGE_EVENT_END); }

    const std::vector<StageEventRecord>& Records() const { return vecRecords; }

    // The file image: little-endian, 32 bytes a record, no header.
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> vec;
        for (const StageEventRecord& rec : vecRecords) {
            PutU32(vec, rec.nTime);
            PutU32(vec, rec.nType);
            for (LONG n : rec.anParam) {
                PutU32(vec, (DWORD)n);
            }
        }
        return vec;
    }

    static void PutU32(std::vector<BYTE>& vec, DWORD n)
    {
        for (int i = 0; i < 4; ++i) {
            vec.push_back((BYTE)(n >> (8 * i)));
        }
    }

private:
    std::vector<StageEventRecord> vecRecords;
};
