// The sound engine: banks of loaded effects, 48 voices shared with four music
// streams, sound groups and limit groups. One per process, all state in fixed tables.
#pragma once

#include <cstdint>

#include "framework/sound/sound_groups.h"
#include "framework/sound/sound_results.h"
#include "framework/sound/sound_stream.h"
#include "platform/dsound/dsound.h"
#include "platform/win32/win32_types.h"

#define SOUND_BANK_COUNT 64
#define SOUND_SLOT_COUNT 64
// A voice's index is also its index in aVoiceRecord, so the device's voice pool needs at least
// this many entries.
#define SOUND_VOICE_COUNT 48
#define SOUND_STREAM_COUNT 4
#define SOUND_3D_VALUE_COUNT 5

class CSoundDevice;

// Slots never move: voice records hold pointers to them, and LoadWave compares those addresses.
struct SoundSlot {
    int32_t nBuffer; // -1: nothing loaded here
    // 127 is neutral; Play adds the distance from it to the volume index.
    uint8_t nVolume;
    // 64 is neutral, as for groups and calls.
    int8_t nPan;
    // Index into the group table whose parent chain supplies volume and pan; unrelated to
    // nLimitGroup.
    uint8_t nGroup;
    // Index into aGroupLimit, which caps how many voices the sounds sharing it hold.
    uint8_t nLimitGroup;
    // A higher value may take over voices from lower ones.
    uint8_t nPriority;
    // 0 selects VolumeTableLog, anything else VolumeTableLinear.
    uint8_t nCurve;
    // Added to the pitch passed to Play.
    int32_t nPitch;
    WAVEFORMATEX wfx;
    uint32_t nDataSize;
    uint32_t bLoop;
};

struct SoundBank {
    // One past the highest loaded slot; slots below it may still be empty.
    uint16_t nSlotCount;
    SoundSlot aSlot[SOUND_SLOT_COUNT];
};

struct SoundVoiceRecord {
    // Null for a voice that is idle or holds a stream.
    const SoundSlot* pSlot;
    uint32_t nSerial;
};

// Left by a play with its owner; a stale handle is harmless to stop or query.
struct SoundHandle {
    int32_t nVoice;
    uint16_t nSlot;
    uint16_t nBank;
    // Has to equal the nSerial of the voice's record for the handle to be current.
    uint32_t nSerial;
};

struct SoundEngineParams {
    HWND hWnd;
    // Null makes Init use SetDefaultConfig.
    const char* szConfigText;
};

class CSoundEngine {
public:
    static uint32_t Init(const SoundEngineParams& params);
    static uint32_t Shutdown();
    static uint32_t Update(uint32_t nElapsedMs);

    static uint32_t LoadWave(const char* szFile, uint16_t nBank, uint16_t nSlot, int32_t nLoop, uint8_t nLimitGroup);
    static uint32_t Play(uint16_t nBank, uint16_t nSlot, float fVolume, int16_t nPan, int16_t nPitch,
                         SoundHandle* pOut);
    static uint32_t Stop(const SoundHandle* pHandle);
    static uint32_t IsFinished(const SoundHandle* pHandle);

    static SoundGroupConfig* GetGroupConfigs();
    static SoundGroupLimit* GetGroupLimits();
    static uint32_t ResolveGroupChain(int16_t nGroup, SoundChainResult* pOut);
    static uint32_t InitGroups();
    static uint32_t ApplyGroupConfig(uint8_t nGroup);

    static uint32_t SetDefaultConfig();
    static uint32_t ParseConfig(const char* szText);

    static void ResetStreams();
    static uint32_t CreateStream(int32_t nChannel, const StreamFormat* pFormat, const void* pData, uint32_t nSize);
    static uint32_t StartStream(int32_t nChannel, float fVolumeDb);
    static uint32_t StopStream(int32_t nChannel);
    static uint32_t ReleaseStream(int32_t nChannel);
    // Errors share the return value, cast to int32_t from the SOUND_E codes.
    static int32_t GetStreamFreeBytes(int32_t nChannel);
    static uint32_t WriteStream(int32_t nChannel, const void* pData, uint32_t nSize);
    static uint32_t SetStreamVolume(int32_t nChannel, float fVolumeDb);
    static uint32_t UpdateStreamVolumes();

    static void ClearVoiceRecords();

    static int32_t nBankCount;
    static CSoundDevice* pDevice;
    static uint32_t nPlaySerial;
    static SoundBank aBank[SOUND_BANK_COUNT];
    static SoundGroupConfig aGroupConfig[SOUND_GROUP_COUNT];
    static SoundGroupLimit aGroupLimit[SOUND_LIMIT_GROUP_COUNT];
    static SoundGroupState aGroupState[SOUND_GROUP_COUNT];
    static SoundNumberList aNumberList[SOUND_NUMBER_LIST_COUNT];
    static float af3DValue[SOUND_3D_VALUE_COUNT];
    static SoundVoiceRecord aVoiceRecord[SOUND_VOICE_COUNT];
    static SoundStreamChannel aStream[SOUND_STREAM_COUNT];

private:
    static void ClearBanks();
    static int32_t TakeOverVoice(uint8_t nLimitGroup, uint8_t nPriority);
    static int32_t TakeOverAnyVoice(uint8_t nPriority);
    static void ReleaseVoice(int32_t nVoice);
};
