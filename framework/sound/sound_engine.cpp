/*
 * Plays loaded effects on a shared set of voices. LoadWave puts samples in a device buffer and
 * describes them in a slot. Play picks or takes over a voice, attaches the slot's buffer, works
 * out volume and pan from the slot, the group chain and the call, and stamps the voice record and
 * the handle with the same serial. Stop and IsFinished act on a handle only while that serial
 * still matches. Init must succeed before sounds are loaded or played, and Update must run
 * regularly to drop the records of ended sounds.
 */
#include "framework/sound/sound_engine.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/sound/sound_device.h"
#include "framework/sound/sound_volume_table.h"
#include "framework/sound/wave_reader.h"
#include "platform/win32/debug_output.h"

int32_t CSoundEngine::nBankCount = 0;
CSoundDevice* CSoundEngine::pDevice = nullptr;
uint32_t CSoundEngine::nPlaySerial = 0;
SoundBank CSoundEngine::aBank[SOUND_BANK_COUNT];
SoundGroupConfig CSoundEngine::aGroupConfig[SOUND_GROUP_COUNT];
SoundGroupLimit CSoundEngine::aGroupLimit[SOUND_LIMIT_GROUP_COUNT];
SoundGroupState CSoundEngine::aGroupState[SOUND_GROUP_COUNT];
SoundNumberList CSoundEngine::aNumberList[SOUND_NUMBER_LIST_COUNT];
float CSoundEngine::af3DValue[SOUND_3D_VALUE_COUNT];
SoundVoiceRecord CSoundEngine::aVoiceRecord[SOUND_VOICE_COUNT];
SoundStreamChannel CSoundEngine::aStream[SOUND_STREAM_COUNT];

#define SLOT_DEFAULT_VOLUME 127
#define SLOT_DEFAULT_PAN 64
#define SLOT_DEFAULT_PRIORITY 100

static CSoundVoicePool& Voices() { return CSoundEngine::pDevice->pools.voicePool; }

static CSoundBufferPool& Buffers() { return CSoundEngine::pDevice->pools.bufferPool; }

// Zero is a valid pool index, so a zeroed slot would claim buffer 0; -1 marks it empty. Buffers
// are not released here, so the device must have released them before.
void CSoundEngine::ClearBanks()
{
    memset(aBank, 0, sizeof(aBank));
    for (SoundBank& bank : aBank) {
        for (SoundSlot& slot : bank.aSlot) {
            slot.nBuffer = -1;
        }
    }
    nBankCount = 0;
}

uint32_t CSoundEngine::Init(const SoundEngineParams& params)
{
    // A second start would leak the running device and keep its buffer indices.
    if (pDevice != nullptr) {
        Shutdown();
    }
    CSoundDevice* pNew = new CSoundDevice();
    if (pNew->Create(params.hWnd) != SOUNDDEV_OK) {
        delete pNew;
        return SOUND_E_FAIL;
    }
    pDevice = pNew;
    // The configuration is settled before InitGroups, which builds the group states from
    // aGroupConfig.
    uint32_t nResult = params.szConfigText != nullptr ? ParseConfig(params.szConfigText) : SetDefaultConfig();
    if (nResult != SOUND_OK) {
        return nResult;
    }
    ClearBanks();
    InitGroups();
    ClearVoiceRecords();
    ResetStreams();
    return SOUND_OK;
}

uint32_t CSoundEngine::Shutdown()
{
    if (pDevice != nullptr) {
        pDevice->Release();
        delete pDevice;
        pDevice = nullptr;
    }
    // The buffer indices die with the device; a later Init must not reuse them.
    ClearBanks();
    ClearVoiceRecords();
    ResetStreams();
    return SOUND_OK;
}

void CSoundEngine::ClearVoiceRecords()
{
    for (SoundVoiceRecord& record : aVoiceRecord) {
        record.pSlot = nullptr;
        record.nSerial = 0;
    }
}

uint32_t CSoundEngine::Update(uint32_t)
{
    Voices().Update();
    UpdateStreamVolumes();
    for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
        if (aVoiceRecord[v].pSlot != nullptr && !Voices().At(v)->HasBuffer()) {
            // nSerial stays, so IsFinished still recognises the handle and returns 1 until the
            // voice is used again.
            aVoiceRecord[v].pSlot = nullptr;
        }
    }
    return SOUND_OK;
}

static bool ReadWaveData(const char* szFile, const WaveInfo& info, std::vector<uint8_t>* pData)
{
    FILE* pFile = fopen(szFile, "rb");
    if (pFile == nullptr) {
        return false;
    }
    pData->resize((size_t)info.nDataSize);
    bool bRead = fseek(pFile, (long)info.nDataOffset, SEEK_SET) == 0 &&
                 fread(pData->data(), 1, pData->size(), pFile) == pData->size();
    fclose(pFile);
    return bRead;
}

// Returns 1 on success, 0 when ReadWaveInfo fails and SOUND_E_FAIL otherwise, so callers compare
// with 1. The new buffer is made before the old one is released: replacing a sound needs a free
// pool entry, and a failure leaves the old sound playable.
uint32_t CSoundEngine::LoadWave(const char* szFile, uint16_t nBank, uint16_t nSlot, int32_t nLoop, uint8_t nLimitGroup)
{
    if (nBank >= SOUND_BANK_COUNT || nSlot >= SOUND_SLOT_COUNT || nLimitGroup >= SOUND_LIMIT_GROUP_COUNT) {
        return SOUND_E_FAIL;
    }
    WaveInfo info;
    if (ReadWaveInfo(szFile, &info) < 0) {
        return 0;
    }
    std::vector<uint8_t> data;
    if (!ReadWaveData(szFile, info, &data)) {
        OutputDebugStringA("sound: cannot read the samples of a sound effect\n");
        return SOUND_E_FAIL;
    }
    SoundBufferDesc desc;
    desc.nSize = (uint32_t)info.nDataSize;
    desc.bStream = 0;
    desc.wfx = info.wfx;
    int32_t nBuffer = Buffers().Create(desc);
    if (nBuffer < 0) {
        return SOUND_E_FAIL;
    }
    if (Buffers().At(nBuffer)->Fill(data.data(), desc.nSize) != SOUNDDEV_OK) {
        Buffers().Release(nBuffer);
        return SOUND_E_FAIL;
    }

    // Only a sound whose buffer exists takes the slot, so a failed load never leaves the
    // slot pointing at another sound's buffer.
    SoundSlot& slot = aBank[nBank].aSlot[nSlot];
    if (slot.nBuffer >= 0) {
        // Voices still playing the old sound are released before its buffer goes; they are found
        // by slot address, which does not change on reload.
        for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
            if (aVoiceRecord[v].pSlot == &slot) {
                ReleaseVoice(v);
            }
        }
        Buffers().Release(slot.nBuffer);
    }
    // This is the highest loaded slot plus one, not a number of sounds: loading slot 5 into an
    // empty bank gives 6, and slots 0 to 4 stay at -1.
    if (aBank[nBank].nSlotCount < nSlot + 1) {
        aBank[nBank].nSlotCount = (uint16_t)(nSlot + 1);
    }
    if (nBankCount < nBank + 1) {
        nBankCount = nBank + 1;
    }
    slot.nBuffer = nBuffer;
    // Neutral values: 127 and 64 cancel the offsets that Play subtracts, so the sound follows the
    // group and the call unchanged.
    slot.nVolume = SLOT_DEFAULT_VOLUME;
    slot.nPan = SLOT_DEFAULT_PAN;
    slot.nGroup = 0;
    slot.nLimitGroup = nLimitGroup;
    slot.nPriority = SLOT_DEFAULT_PRIORITY;
    slot.nCurve = 0;
    slot.nPitch = 0;
    slot.wfx = info.wfx;
    slot.nDataSize = (uint32_t)info.nDataSize;
    slot.bLoop = (nLoop == 1) ? 1 : 0;
    return 1;
}

// Clears voice and record together, but keeps nSerial, on which later handle checks depend.
void CSoundEngine::ReleaseVoice(int32_t nVoice)
{
    Voices().Release(nVoice);
    aVoiceRecord[nVoice].pSlot = nullptr;
}

// Picks a voice for a full limit group, or -1 if none may be replaced. The first pass takes the
// lowest priority below the new one: among 50, 80 and 90, a new 100 replaces the 50. Only if none
// is lower does the second pass take the oldest of equal priority.
int32_t CSoundEngine::TakeOverVoice(uint8_t nLimitGroup, uint8_t nPriority)
{
    int32_t nChosen = -1;
    for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
        const SoundSlot* pSlot = aVoiceRecord[v].pSlot;
        if (pSlot != nullptr && pSlot->nLimitGroup == nLimitGroup && pSlot->nPriority < nPriority &&
            (nChosen < 0 || pSlot->nPriority < aVoiceRecord[nChosen].pSlot->nPriority)) {
            nChosen = v;
        }
    }
    if (nChosen >= 0) {
        return nChosen;
    }
    for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
        const SoundSlot* pSlot = aVoiceRecord[v].pSlot;
        if (pSlot != nullptr && pSlot->nLimitGroup == nLimitGroup && pSlot->nPriority <= nPriority &&
            (nChosen < 0 || aVoiceRecord[v].nSerial < aVoiceRecord[nChosen].nSerial)) {
            nChosen = v;
        }
    }
    return nChosen;
}

// Used when all voices hold effects. An equal priority is not enough here, unlike in
// TakeOverVoice, so with priority 100 throughout the result is -1.
int32_t CSoundEngine::TakeOverAnyVoice(uint8_t nPriority)
{
    int32_t nChosen = -1;
    uint8_t nBestPriority = 255;
    uint32_t nBestSerial = 0xFFFFFFFFu;
    for (int32_t v = 0; v < SOUND_VOICE_COUNT; ++v) {
        const SoundSlot* pSlot = aVoiceRecord[v].pSlot;
        if (pSlot != nullptr && pSlot->nPriority < nPriority && pSlot->nPriority <= nBestPriority &&
            aVoiceRecord[v].nSerial < nBestSerial) {
            nChosen = v;
            nBestPriority = pSlot->nPriority;
            nBestSerial = aVoiceRecord[v].nSerial;
        }
    }
    return nChosen;
}

uint32_t CSoundEngine::Play(uint16_t nBank, uint16_t nSlot, float fVolume, int16_t nPan, int16_t nPitch,
                            SoundHandle* pOut)
{
    if (nBank >= nBankCount) {
        return SOUND_E_BANK;
    }
    if (nSlot >= aBank[nBank].nSlotCount) {
        return SOUND_E_SLOT;
    }
    const SoundSlot& slot = aBank[nBank].aSlot[nSlot];
    // A slot that never got a sound plays nothing rather than buffer 0.
    if (slot.nBuffer < 0) {
        return SOUND_E_SLOT;
    }
    const uint8_t nLimit = slot.nLimitGroup;
    const uint8_t nPriority = slot.nPriority;

    int32_t nInGroup = 0;
    int32_t nBusy = 0;
    for (const SoundVoiceRecord& record : aVoiceRecord) {
        if (record.pSlot != nullptr) {
            ++nBusy;
            if (record.pSlot->nLimitGroup == nLimit) {
                ++nInGroup;
            }
        }
    }
    if (aGroupLimit[nLimit].bEnabled == 0) {
        return SOUND_E_LIMITOFF;
    }

    int32_t nVoice;
    // The group limit is checked first, so a full group gives up one of its own voices even while
    // others are free.
    if (nInGroup >= aGroupLimit[nLimit].nMaxVoices) {
        nVoice = TakeOverVoice(nLimit, nPriority);
    } else if (nBusy >= SOUND_VOICE_COUNT) {
        nVoice = TakeOverAnyVoice(nPriority);
    } else {
        nVoice = Voices().FindFree();
    }
    if (nVoice < 0 || nVoice >= SOUND_VOICE_COUNT) {
        return SOUND_E_NOVOICE;
    }
    CSoundVoice* pVoice = Voices().At(nVoice);
    // The record is set when the voice is taken over, and may also be left from an ended sound
    // that Update has not cleared yet.
    if (aVoiceRecord[nVoice].pSlot != nullptr) {
        if (pVoice->HasBuffer() && pVoice->Stop() != SOUNDDEV_OK) {
            return SOUND_E_NOVOICE;
        }
        ReleaseVoice(nVoice);
    }

    if (pVoice->Attach(slot.nBuffer) != SOUNDDEV_OK) {
        ReleaseVoice(nVoice);
        return SOUND_E_NOVOICE;
    }
    SoundChainResult chain;
    if (ResolveGroupChain(slot.nGroup, &chain) != SOUND_OK) {
        return SOUND_E_GROUP;
    }

    int32_t k = (int32_t)(chain.fVolume * fVolume * 255.0f);
    // The slot's volume shifts the index around 127. With chain volume 0.5 and fVolume 1, k is
    // 127; a slot at 127 gives index 127, one at 100 gives 100. The clamp below keeps the index
    // within 0 to 255.
    int32_t nIndex = slot.nVolume + k - 127;
    nIndex = nIndex < 0 ? 0 : (nIndex > 255 ? 255 : nIndex);
    const int32_t* pTable = (slot.nCurve == 0) ? VolumeTableLog : VolumeTableLinear;
    pVoice->SetVolume((float)pTable[nIndex] * 0.01f);
    pVoice->SetPitch((float)(slot.nPitch + nPitch));
    // Each of the three pans has 64 as its neutral value, so 64 + 80 + 64 - 128 gives 80; a caller
    // passes 64, not 0, to leave the pan alone.
    int32_t nAngle = slot.nPan + chain.nPan + nPan - 128;
    pVoice->SetPan((float)nAngle);

    pVoice->SetLoop(slot.bLoop);
    if (pVoice->Play() != SOUNDDEV_OK) {
        ReleaseVoice(nVoice);
        return SOUND_E_NOVOICE;
    }
    // Recorded only once the voice runs, so a failed start leaves no record to be counted as busy.
    aVoiceRecord[nVoice].pSlot = &slot;
    aVoiceRecord[nVoice].nSerial = nPlaySerial;
    if (pOut != nullptr) {
        pOut->nVoice = nVoice;
        pOut->nSlot = nSlot;
        pOut->nBank = nBank;
        pOut->nSerial = nPlaySerial;
    }
    nPlaySerial += 1;
    return SOUND_OK;
}

uint32_t CSoundEngine::Stop(const SoundHandle* pHandle)
{
    if (pHandle->nBank >= nBankCount) {
        return SOUND_E_BANK;
    }
    if (pHandle->nSlot >= aBank[pHandle->nBank].nSlotCount) {
        return SOUND_E_SLOT;
    }
    int32_t v = pHandle->nVoice;
    if (v < 0 || v >= SOUND_VOICE_COUNT || aVoiceRecord[v].nSerial != pHandle->nSerial) {
        return SOUND_OK;
    }
    CSoundVoice* pVoice = Voices().At(v);
    if (pVoice->Stop() == SOUNDDEV_E_REFUSED) {
        return SOUND_E_FAIL;
    }
    ReleaseVoice(v);
    return SOUND_OK;
}

uint32_t CSoundEngine::IsFinished(const SoundHandle* pHandle)
{
    int32_t v = pHandle->nVoice;
    if (v < 0 || v >= SOUND_VOICE_COUNT) {
        return SOUND_E_FAIL;
    }
    if (aVoiceRecord[v].nSerial != pHandle->nSerial) {
        return SOUND_E_STALE;
    }
    return Voices().At(v)->HasBuffer() ? 0 : 1;
}

// Changes to fVolume or nPan take effect through ApplyGroupConfig and bEnabled through InitGroups,
// while nParent is read straight from this table.
SoundGroupConfig* CSoundEngine::GetGroupConfigs() { return aGroupConfig; }

// Play reads this table directly, so a changed limit holds from the next play on; voices already
// running are not cut.
SoundGroupLimit* CSoundEngine::GetGroupLimits() { return aGroupLimit; }

// Multiplies the volumes and adds the pan offsets from 64, up to a group with a negative parent:
// volumes 0.5 and 0.8 give 0.4, pans 64 and 80 give 80. A disabled group anywhere in the chain
// fails it, and pOut then stays unwritten.
uint32_t CSoundEngine::ResolveGroupChain(int16_t nGroup, SoundChainResult* pOut)
{
    float fVolume = 1.0f;
    int32_t nPanSum = 0;
    int32_t g = nGroup;
    // The first group is always checked, so a negative one fails like any other outside
    // the table. A chain visits each group at most once; a longer one has a loop in it.
    int32_t nDepth = 0;
    do {
        if (g < 0 || g >= SOUND_GROUP_COUNT || aGroupState[g].nState == 0 || nDepth >= SOUND_GROUP_COUNT) {
            return SOUND_E_GROUP;
        }
        fVolume *= aGroupState[g].fVolume;
        nPanSum += aGroupState[g].nPan - 64;
        g = aGroupConfig[g].nParent;
        ++nDepth;
    } while (g >= 0);
    pOut->fVolume = fVolume;
    pOut->nPan = (uint16_t)(64 + nPanSum);
    return SOUND_OK;
}

uint32_t CSoundEngine::InitGroups()
{
    for (int32_t g = 0; g < SOUND_GROUP_COUNT; ++g) {
        SoundGroupState& state = aGroupState[g];
        if (aGroupConfig[g].bEnabled != 0) {
            // Set before ApplyGroupConfig, which refuses a group whose state is 0.
            state.nState = 1;
            state.pConfig = &aGroupConfig[g];
            ApplyGroupConfig((uint8_t)g);
        } else {
            state.nState = 0;
            state.pConfig = nullptr;
        }
    }
    return SOUND_OK;
}

uint32_t CSoundEngine::ApplyGroupConfig(uint8_t nGroup)
{
    if (nGroup == SOUND_GROUP_ALL) {
        for (int32_t g = 0; g < SOUND_GROUP_COUNT; ++g) {
            if (aGroupState[g].nState != 0) {
                ApplyGroupConfig((uint8_t)g);
            }
        }
        return SOUND_OK;
    }
    if (nGroup >= SOUND_GROUP_COUNT || aGroupState[nGroup].nState == 0) {
        return SOUND_E_GROUP;
    }
    SoundGroupState& state = aGroupState[nGroup];
    state.fVolume = aGroupConfig[nGroup].fVolume;
    state.nPan = aGroupConfig[nGroup].nPan;
    state.nState = 1;
    return SOUND_OK;
}
