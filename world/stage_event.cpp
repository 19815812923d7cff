/*
 * A stage's event table is read from disk, decoded into records and then played against the stage
 * clock. ReadStageEventTable checks the size and hands the bytes to ParseStageEventTable; the
 * cursor is given the records with SetRecord, set going with Start and driven by Run. Run passes
 * each due record to RunRecord, which spawns, starts a caption or fade task, controls music or
 * changes a background layer. The cursor points into the caller's records, so these must stay in
 * place while it runs.
 */
#include "world/stage_event.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/framework.h"
#include "framework/sound/sound_manager.h"
#include "framework/task.h"
#include "platform/win32/debug_output.h"
#include "world/caption_task.h"
#include "world/fade_tasks.h"
#include "world/game_bg.h"
#include "world/game_world.h"

namespace {

// The layer array given to Run must hold at least this many, as RunLayer checks its index against
// this number alone.
const DWORD BG_LAYER_COUNT = 4;
const DWORD MUSIC_CHANNELS = 4;
const float MUSIC_VOLUME = -4.0f;
// A BG_ORDER record picks one of these by index: parameter 2 sets draw order 17.
const DWORD BG_ORDERS[4] = {16, 12, 17, 7};

// Builds the value byte by byte, so p needs no alignment: 2C 01 00 00 gives 300. Each byte is
// widened to unsigned before the shift, which keeps a high top byte out of the sign bit.
DWORD ReadU32(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

// Caption timing shared by every stage caption: 60 frames to appear, hold and vanish.
void StartCaption(CGameWorld* pWorld, CTaskList* pTasks, const char* pszText, LONG nOffsetX, LONG nOffsetY,
                  DWORD nColor, DWORD nCharDelay, float fScale)
{
    CaptionParams params = {pszText, nOffsetX, nOffsetY, nColor, nCharDelay, fScale, 60, 60, 60};
    CTaskRef task = new Task_GameSub_Title(pTasks, params);
    // The world keeps one child task, so a later caption or fade takes the place of this one here;
    // both are still on the task list.
    pWorld->pChildTask = task;
    pTasks->Add(task);
}

void StartFade(CGameWorld* pWorld, CTaskList* pTasks, const StageEventRecord& rec)
{
    // Parameters 1 and 2 change places on the way: {1, 30, 255} becomes {1, 255, 30}. A first
    // parameter other than 1 counts as 0.
    FadeParams params = {rec.anParam[0] == 1 ? 1u : 0u, (DWORD)rec.anParam[2], (DWORD)rec.anParam[1]};
    CTaskRef task;
    if (rec.nType == STAGE_EVENT_FADE) {
        task = new Task_GameSub_Fade(pTasks, params);
    } else {
        task = new Task_GameSub_Fade2(pTasks, params);
    }
    pWorld->pChildTask = task;
    pTasks->Add(task);
}

void RunMusic(CTaskList* pTasks, const StageEventRecord& rec)
{
    // As unsigned, a negative channel becomes huge and fails the same test as one that is too
    // large: -1 turns into 4294967295.
    DWORD nChannel = (DWORD)rec.anParam[1];
    if (nChannel >= MUSIC_CHANNELS || pTasks->pFramework == nullptr || pTasks->pFramework->pSound == nullptr) {
        return;
    }
    CSoundManager* pSound = pTasks->pFramework->pSound;
    if (rec.anParam[0] == 0) {
        pSound->PlayMusic(nChannel, MUSIC_VOLUME);
    } else if (rec.anParam[0] == 1) {
        pSound->StopMusic(nChannel);
    }
}

// Applies one background record to the layer named by parameter 0. A layer number out of range is
// ignored without a debug line, whereas a bad speed or texture slot is reported; in both cases the
// layer stays as it was.
void RunLayer(CGameBG* pLayers, DWORD nIndex, const StageEventRecord& rec)
{
    DWORD nLayer = (DWORD)rec.anParam[0];
    if (nLayer >= BG_LAYER_COUNT) {
        return;
    }
    CGameBG& layer = pLayers[nLayer];
    switch (rec.nType) {
    case STAGE_EVENT_BG_SPEED: {
        float fSpeed;
        // The parameter holds the float's bits, so they are copied; a cast would convert the
        // integer's value instead.
        std::memcpy(&fSpeed, &rec.anParam[5], sizeof(fSpeed));
        // A NaN or infinite speed would poison the scroll position for good.
        if (!std::isfinite(fSpeed)) {
            ReportRefusedStageEvent(nIndex, rec, "scroll speed bits", (DWORD)rec.anParam[5]);
            return;
        }
        layer.SetScrollSpeed(fSpeed);
        return;
    }
    case STAGE_EVENT_BG_COLOR:
        layer.SetColor((DWORD)rec.anParam[1], (DWORD)rec.anParam[2]);
        return;
    case STAGE_EVENT_BG_TILE:
        // Only slots of the texture table; -1 would unbind instead of drawing.
        if ((DWORD)rec.anParam[1] > BG_EMPTY_TEXTURE) {
            ReportRefusedStageEvent(nIndex, rec, "texture slot", (DWORD)rec.anParam[1]);
            return;
        }
        layer.PushTile((DWORD)rec.anParam[1]);
        return;
    case STAGE_EVENT_BG_BLEND:
        layer.SetBlend((DWORD)rec.anParam[1], (BYTE)(rec.anParam[2] & 0xFF));
        return;
    case STAGE_EVENT_BG_VISIBLE:
        if (rec.anParam[1] == 0) {
            layer.Hide();
        } else {
            layer.Show();
        }
        return;
    case STAGE_EVENT_BG_FIXED_TEXTURE:
        // Switching off leaves the stored fixed texture untouched.
        if (rec.anParam[1] == 0) {
            layer.SetUseFixedTexture(0);
            return;
        }
        // Checked before the switch is turned on, so a refused record changes neither the switch
        // nor the texture.
        if ((DWORD)rec.anParam[2] > BG_EMPTY_TEXTURE) {
            ReportRefusedStageEvent(nIndex, rec, "texture slot", (DWORD)rec.anParam[2]);
            return;
        }
        layer.SetUseFixedTexture(1);
        layer.SetFixedTexture((DWORD)rec.anParam[2]);
        return;
    case STAGE_EVENT_BG_ORDER:
        if ((DWORD)rec.anParam[1] < 4) {
            layer.SetDrawOrder(BG_ORDERS[rec.anParam[1]]);
        }
        return;
    default:
        return;
    }
}

} // namespace

void ReportRefusedStageEvent(DWORD nIndex, const StageEventRecord& rec, const char* pszWhat, DWORD nValue)
{
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), "stage event %u (time %u, type %u): %s %u out of range, skipped\n", nIndex,
                  rec.nTime, rec.nType, pszWhat, nValue);
    OutputDebugStringA(szLine);
}

DWORD ParseStageEventTable(const BYTE* pBytes, size_t nCount, std::vector<StageEventRecord>& records)
{
    const size_t nRecords = nCount / STAGE_EVENT_RECORD_SIZE;
    // Sized once up front; the loop then fills the records in place.
    records.assign(nRecords, StageEventRecord{});
    for (size_t i = 0; i < nRecords; ++i) {
        const BYTE* p = pBytes + i * STAGE_EVENT_RECORD_SIZE;
        StageEventRecord& rec = records[i];
        rec.nTime = ReadU32(p);
        rec.nType = ReadU32(p + 4);
        for (int j = 0; j < STAGE_EVENT_PARAMS; ++j) {
            // The parameters start at byte 8, so the last one takes bytes 28 to 31. The bytes FF
            // FF FF FF become -1.
            rec.anParam[j] = (LONG)ReadU32(p + 8 + 4 * j);
        }
    }
    if (nCount % STAGE_EVENT_RECORD_SIZE != 0) {
        char szLine[128];
        std::snprintf(szLine, sizeof(szLine), "stage event table: %zu bytes after record %zu dropped\n",
                      nCount % STAGE_EVENT_RECORD_SIZE, nRecords);
        OutputDebugStringA(szLine);
    }
    return (DWORD)nRecords;
}

int ReadStageEventTable(const char* pszPath, std::vector<StageEventRecord>& records)
{
    char szLine[512];
    // Cleared before the file is opened, so a missing or refused file leaves no records of an
    // earlier table behind.
    records.clear();
    FILE* fp = std::fopen(pszPath, "rb");
    if (fp == nullptr) {
        std::snprintf(szLine, sizeof(szLine), "stage event table %s: not found\n", pszPath);
        OutputDebugStringA(szLine);
        return STAGE_EVENTS_MISSING;
    }
    std::fseek(fp, 0, SEEK_END);
    long nSize = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    // A size of 100 leaves 4 bytes over and is refused. An empty file passes and gives zero
    // records with STAGE_EVENTS_OK. A negative size means that ftell failed.
    if (nSize < 0 || nSize % STAGE_EVENT_RECORD_SIZE != 0) {
        std::snprintf(szLine, sizeof(szLine), "stage event table %s: size %ld is not a whole number of records\n",
                      pszPath, nSize);
        OutputDebugStringA(szLine);
        std::fclose(fp);
        return STAGE_EVENTS_BAD_SIZE;
    }

    // Read in pieces up to the size, so that a size that lies costs no giant buffer.
    std::vector<BYTE> vecBytes;
    BYTE abChunk[65536];
    while (vecBytes.size() < (size_t)nSize) {
        size_t nWant = (size_t)nSize - vecBytes.size();
        size_t nGot = std::fread(abChunk, 1, nWant < sizeof(abChunk) ? nWant : sizeof(abChunk), fp);
        // End of file or a read error; without this exit the loop would never reach nSize.
        if (nGot == 0) {
            break;
        }
        vecBytes.insert(vecBytes.end(), abChunk, abChunk + nGot);
    }
    std::fclose(fp);

    // If 70 of 96 bytes arrive, 64 are kept, which is two records. The parser then sees no partial
    // record and adds no second debug line.
    size_t nWhole = vecBytes.size() - vecBytes.size() % STAGE_EVENT_RECORD_SIZE;
    if (vecBytes.size() < (size_t)nSize) {
        std::snprintf(szLine, sizeof(szLine), "stage event table %s: read %zu of %ld bytes, keeping %zu records\n",
                      pszPath, vecBytes.size(), nSize, nWhole / STAGE_EVENT_RECORD_SIZE);
        OutputDebugStringA(szLine);
    }
    ParseStageEventTable(vecBytes.data(), nWhole, records);
    return STAGE_EVENTS_OK;
}

CStageEventCursor::CStageEventCursor() : pCur(nullptr), pEnd(nullptr), bRunning(0), pFirst(nullptr) {}

// Rewinds to the first record but does not touch bRunning, so Start is still needed. With nCount 0
// the first running call of Run ends the table.
void CStageEventCursor::SetRecord(const StageEventRecord* pFirstRecord, DWORD nCount)
{
    pFirst = pFirstRecord;
    pCur = pFirstRecord;
    pEnd = pFirstRecord + nCount;
}

void CStageEventCursor::Run(DWORD nNow, CGameWorld* pWorld, CGameBG* pLayers, CTaskList* pTasks)
{
    while (bRunning) {
        // The buffer's end counts as an END record that is due at once.
        if (pCur == pEnd) {
            OutputDebugStringA("stage event table: no END record, the table ends here\n");
            bRunning = 0;
            return;
        }
        // Only the record at the cursor is looked at, so the table should be in time order: a
        // record for 50 placed after one for 100 waits until 100. If the clock jumps, the loop
        // catches up on the records it passed within one call.
        if (pCur->nTime > nNow) {
            return;
        }
        if (pCur->nType == STAGE_EVENT_END) {
            bRunning = 0;
            return;
        }
        RunRecord(*pCur, (DWORD)(pCur - pFirst), pWorld, pLayers, pTasks);
        // Moved on only after the record has run, because Spawn takes its record from pCur.
        ++pCur;
    }
}

void CStageEventCursor::RunRecord(const StageEventRecord& rec, DWORD nIndex, CGameWorld* pWorld, CGameBG* pLayers,
                                  CTaskList* pTasks)
{
    const LONG* p = rec.anParam;
    switch (rec.nType) {
    case STAGE_EVENT_SPAWN:
        Spawn(pWorld, pTasks);
        return;
    case STAGE_EVENT_STAGE1:
    case STAGE_EVENT_STAGE2:
    case STAGE_EVENT_STAGE3:
    case STAGE_EVENT_STAGE4:
    case STAGE_EVENT_STAGE5: {
        // Exactly large enough: "STAGE 5" is seven characters and the terminator.
        char szText[8];
        std::snprintf(szText, sizeof(szText), "STAGE %u", rec.nType - STAGE_EVENT_STAGE1 + 1);
        StartCaption(pWorld, pTasks, szText, p[0], p[1], 0xFF55A0, 6, 4.0f);
        return;
    }
    case STAGE_EVENT_EXTRA_STAGE:
        StartCaption(pWorld, pTasks, "Extra STAGE", p[0], p[1], 0xFF55A0, 6, 4.0f);
        return;
    case STAGE_EVENT_WARNING:
        // Both run together; the world holds the second.
        StartCaption(pWorld, pTasks, "WARNING", p[0], p[1], 0xFF0000, 0, 6.0f);
        StartCaption(pWorld, pTasks, "ENEMY APPROACHING FAST", p[2], p[3], 0xFFFFFF, 4, 2.0f);
        return;
    case STAGE_EVENT_STAGE_CLEAR:
        StartCaption(pWorld, pTasks, "STAGE CLEAR", p[0], p[1], 0xFFA100, 0, 4.0f);
        return;
    case STAGE_EVENT_FADE:
    case STAGE_EVENT_FADE2:
        StartFade(pWorld, pTasks, rec);
        return;
    case STAGE_EVENT_MUSIC:
        RunMusic(pTasks, rec);
        return;
    case STAGE_EVENT_BG_SPEED:
    case STAGE_EVENT_BG_COLOR:
    case STAGE_EVENT_BG_TILE:
    case STAGE_EVENT_BG_BLEND:
    case STAGE_EVENT_BG_VISIBLE:
    case STAGE_EVENT_BG_FIXED_TEXTURE:
    case STAGE_EVENT_BG_ORDER:
        RunLayer(pLayers, nIndex, rec);
        return;
    // An unknown type does nothing, and Run steps over it.
    default:
        return;
    }
}
