// The status display: side panels, scorn gauge and face, scores, icons, the stage plate
// and, while a boss is on the field, its meter and plate. Rebuilt every drawn frame.
#include <cmath>
#include <cstdio>
#include <vector>

#include "flow/task_game_main.h"
#include "flow/task_services.h"
#include "framework/command_list.h"
#include "framework/int_math.h"
#include "framework/render_command.h"
#include "framework/sine_table.h"
#include "framework/sprite.h"
#include "framework/sprite_records.h"
#include "world/boss.h"
#include "world/player.h"

namespace {

// Texture and draw commands share this one key and the list sorts stably, so HUD pieces are drawn
// in the order DrawFrame queues them.
const DWORD HUD_SORT_KEY = 0x1000003;
// The side panels and the boss meter's frame take this larger depth; what is laid over them takes
// HUD_Z.
const float PANEL_Z = 3.0f / 1024.0f;
const float HUD_Z = 2.0f / 1024.0f;
const DWORD HUD_DIGITS = 8;
const float ICON_SIZE = 24.0f;
const DWORD ICONS_PER_ROW = 5;

// Joins quads into one strip: each quad's first and last corner twice, except the very
// first corner of the strip.
class CHudStrip {
public:
    void Add(const ScreenVertex* pQuad)
    {
        // The doubled corners make zero-area triangles that join the quads unseen. The first quad
        // adds 5 vertices and each later one 6, so the real corners start at index 0, 6, 12 and so
        // on: an even index each time, which keeps the winding the same.
        if (!vecVertices.empty()) {
            vecVertices.push_back(pQuad[0]);
        }
        vecVertices.insert(vecVertices.end(), pQuad, pQuad + 4);
        vecVertices.push_back(pQuad[3]);
    }
    void Queue(CCommandList* pList, LONG nTexture)
    {
        CTextureListCommand textures;
        // The texture must be queued ahead of the draw, since equal keys keep queue order.
        textures.nSortKey = HUD_SORT_KEY;
        textures.vecTextures.push_back({0, nTexture});
        pList->Add(textures);
        CDrawCommand draw;
        draw.nSortKey = HUD_SORT_KEY;
        draw.nPrimType = D3DPT_TRIANGLESTRIP;
        // Hands the vertices to the draw without copying them; the list then clones the draw, so
        // the local may go out of scope.
        draw.vecVertices.swap(vecVertices);
        pList->Add(draw);
    }

    std::vector<ScreenVertex> vecVertices;
};

void AddCornerQuad(CHudStrip* pStrip, float fX0, float fY0, float fX1, float fY1, float fZ, DWORD nSpecular,
                   const SpriteRecord& sprite)
{
    ScreenVertex aQuad[4];
    // Bit 0 of i picks right and bit 1 picks bottom, giving top left, top right, bottom left,
    // bottom right: the order a four-vertex strip needs.
    for (int i = 0; i < 4; ++i) {
        const bool bRight = (i & 1) != 0;
        const bool bBottom = (i >> 1) != 0;
        aQuad[i] = {bRight ? fX1 : fX0,
                    bBottom ? fY1 : fY0,
                    fZ,
                    1.0f,
                    0xFFFFFFFF,
                    nSpecular,
                    bRight ? sprite.fU1 : sprite.fU0,
                    bBottom ? sprite.fV1 : sprite.fV0};
    }
    pStrip->Add(aQuad);
}

void AddQuad(CHudStrip* pStrip, float fX, float fY, float fWidth, float fHeight, float fZ, DWORD nDiffuse,
             const SpriteRecord& sprite)
{
    ScreenVertex aQuad[4];
    MakeQuad(D3DXVECTOR2(fX, fY), D3DXVECTOR2(fWidth, fHeight), fZ, 1.0f, nDiffuse, 0xFF000000, &sprite, aQuad);
    pStrip->Add(aQuad);
}

// Only the first eight characters: the value is printed unsigned, so no minus sign and
// never a character without a digit sprite.
void AddNumber(CHudStrip* pStrip, DWORD nValue, float fY, DWORD nRipple)
{
    char szText[16];
    snprintf(szText, sizeof(szText), "%08u", (unsigned)nValue);
    for (DWORD i = 0; i < HUD_DIGITS; ++i) {
        // Heights run from 31 down to 24 across the digits and shift by one digit for each step of
        // nRipple, which makes a wave. With nRipple 0 the first digit is 31 high and the last 24.
        const float fHeight = (float)(31 - (nRipple + i) % 8);
        AddQuad(pStrip, (float)(514 + 16 * i), fY, 16.0f, fHeight, HUD_Z, 0xFFFFFFFF, SPR_SCOREDIGIT[szText[i] - '0']);
    }
}

void AddIcons(CHudStrip* pStrip, DWORD nCount, float fX, float fY, bool bStack, WORD nAngle, const SpriteRecord& sprite)
{
    for (DWORD i = 0; i < nCount; ++i) {
        // Stacked rows grow upwards, five icons to a row: i = 7 lands 48 pixels right of fX and 24
        // above fY.
        const float fRowY = bStack ? fY - ICON_SIZE * (float)(i / ICONS_PER_ROW) : fY;
        ScreenVertex aQuad[4];
        MakeRotatedQuad(D3DXVECTOR2(fX + ICON_SIZE * (float)(i % ICONS_PER_ROW), fRowY),
                        D3DXVECTOR2(ICON_SIZE, ICON_SIZE), nAngle, HUD_Z, 1.0f, 0xFFFFFFFF, 0xFF000000, &sprite, aQuad);
        pStrip->Add(aQuad);
    }
}

// Cyan at full life through green (half) and yellow (a quarter) to red; a boss made with
// no life has an empty red bar.
DWORD BossMeterColor(DWORD nLife, DWORD nMaxLife)
{
    const float p = nMaxLife != 0 ? (float)nLife * 100.0f / (float)nMaxLife : 0.0f;
    DWORD nRed, nGreen, nBlue;
    // Each band moves one channel, and neighbouring bands meet at the same colour. 75% gives blue
    // 25 * 5.1 = 127.5 before conversion, 37.5% gives red 127.5, and 12.5% gives green 127.5.
    if (p >= 50.0f) {
        nRed = 0;
        nGreen = 255;
        nBlue = (DWORD)TruncToInt32((p - 50.0f) * 5.1f);
    } else if (p >= 25.0f) {
        nRed = (DWORD)TruncToInt32((1.0f - (p - 25.0f) * 0.04f) * 255.0f);
        nGreen = 255;
        nBlue = 0;
    } else {
        nRed = 255;
        nGreen = (DWORD)TruncToInt32(p * 0.04f * 255.0f);
        nBlue = 0;
    }
    // The masks keep a channel that runs past 255 from spilling into its neighbour.
    return 0xFF000000 | (nRed & 0xFF) << 16 | (nGreen & 0xFF) << 8 | (nBlue & 0xFF);
}

} // namespace

// Everything on texture 128 goes into one strip; the plates use other textures and so need strips
// of their own. The world must hold a player here, while the boss may be null.
void Task_GameMain::DrawFrame()
{
    CGameWorld* pW = pWorld.Get();
    CGameEntityPlayer* pPlayer = pW->pPlayer.Get();
    CGameEntityBoss* pBoss = pW->pBoss.Get();
    CCommandList* pList = Task_GetCommandList(this);

    CHudStrip strip;
    AddCornerQuad(&strip, -0.5f, -0.5f, 140.5f, 479.5f, PANEL_Z, 0xFF000000, SPR_PANEL_LEFT);
    AddCornerQuad(&strip, 499.5f, -0.5f, 639.5f, 479.5f, PANEL_Z, 0xFF000000, SPR_PANEL_RIGHT);

    const DWORD nScorn = pPlayer->GetScorn();
    // One sine turn takes 180 frames and fabs folds it into two pulses, so the glow peaks every 90
    // frames. At frame 45 the angle is 16384, a quarter turn, and the glow 32; the multiplication
    // below copies it to red, green and blue as 0x202020.
    const DWORD nGlow = (DWORD)TruncToInt32(std::fabs(Sin16((WORD)((nFrame * 65536u / 180u) % 65536u))) * 32.0f);
    AddCornerQuad(&strip, 9.5f, 347.5f, 9.5f + (float)nScorn * 0.12f, 363.5f, HUD_Z, 0xFF000000 + nGlow * 0x010101,
                  SPR_METER);
    // Invincibility is tested first, so the damage face wins even at full scorn.
    const SpriteRecord& face = pPlayer->IsInvincible()      ? SPR_FACE_DAMAGE
                               : nScorn == PLAYER_MAX_SCORN ? SPR_FACE_FULL
                                                            : SPR_FACE_NORMAL;
    AddCornerQuad(&strip, 499.5f, -0.5f, 639.5f, 139.5f, HUD_Z, 0xFF000000, face);

    AddNumber(&strip, pW->nHighScore, 192.0f, nFrame / 6);
    AddNumber(&strip, pW->nScore, 264.0f, nFrame / 4);

    // The icons swing 4096 of 65536 units, 22.5 degrees, to each side once in 60 frames. A
    // negative angle wraps in the WORD to the same direction: -4096 becomes 61440.
    const WORD nAngle = (WORD)TruncToInt32(Sin16((WORD)(nFrame * 65536u / 60u)) * 4096.0f);
    AddIcons(&strip, pPlayer->GetBomb(), 522.0f, 364.0f, true, nAngle, SPR_BOMBICON);
    AddIcons(&strip, pPlayer->GetLife(), 522.0f, 460.0f, true, nAngle, SPR_LIFEICON);
    // Level 5 shows three icons. The test keeps levels below 2 from turning into a huge unsigned
    // count.
    AddIcons(&strip, pW->nPowerLevel > 2 ? pW->nPowerLevel - 2 : 0, 22.0f, 428.0f, false, nAngle, SPR_SHOTICON);

    if (pBoss != nullptr) {
        AddQuad(&strip, 319.5f, 14.0f, 356.0f, 24.0f, PANEL_Z, 0xFFFFFFFF, SPR_BOSSMETER_FRAME);
        const DWORD nLife = pBoss->GetLife();
        const DWORD nMaxLife = pBoss->GetMaxLife();
        // Multiplying first keeps the precision of the integer division: half life gives 174. The
        // product fits 32 bits for a life up to about 12.3 million.
        const DWORD nWidth = nMaxLife != 0 ? nLife * 348 / nMaxLife : 0;
        // The quad is placed by its centre, so the centre moves with half the width to hold the
        // left end in place. Full width gives 174 + 145.5 = 319.5, the centre of the frame.
        AddQuad(&strip, (float)(nWidth / 2) + 145.5f, 14.0f, (float)nWidth, 16.0f, HUD_Z,
                BossMeterColor(nLife, nMaxLife), SPR_BOSSMETER);
    }
    strip.Queue(pList, 128);

    // Stages count from 1 and the plate table from 0; a stage number outside the table shows no
    // plate.
    if (pW->nStage >= 1 && pW->nStage <= STAGE_COUNT) {
        CHudStrip plate;
        AddQuad(&plate, 71.5f, 160.5f, 128.0f, 24.0f, HUD_Z, 0xFFFFFFFF, SPR_STAGEPLATE[pW->nStage - 1]);
        plate.Queue(pList, 129);
    }
    const DWORD nBossNo = pBoss != nullptr ? pBoss->GetBossNo() : 0;
    // The null test is still needed, because the fallback number 0 is a valid index.
    if (pBoss != nullptr && nBossNo < sizeof(SPR_BOSSPLATE) / sizeof(SPR_BOSSPLATE[0])) {
        CHudStrip plate;
        AddQuad(&plate, 69.5f, 71.5f, 140.0f, 140.0f, HUD_Z, 0xFFFFFFFF, SPR_BOSSPLATE[nBossNo]);
        plate.Queue(pList, pBoss->IsBigBoss() ? 129 : 130);
    }
}
