/*
 * Draws a line of text whose letters each pass through the same appear, hold and vanish stages.
 * Exec only counts nFrame; Draw works out each letter's stage, size and alpha afresh from that
 * count and m_Params, so no state is kept per letter. It queues render states, the font texture
 * and, if a letter is visible, one triangle list. Draw also ends the task through Terminate once
 * the last letter is through.
 */
#include "world/caption_task.h"

#include <cstring>

#include "framework/command_list.h"
#include "framework/framework.h"
#include "framework/graphics_device.h"
#include "framework/int_math.h"
#include "framework/render_command.h"
#include "framework/sprite.h"
#include "platform/win32/debug_output.h"
#include "world/game_bg.h"

Task_GameSub_Title::Task_GameSub_Title(CTaskList* pTaskList, const CaptionParams& params)
    : CTask(pTaskList), m_Params(params), nCenterX(320), nCenterY(240)
{
    pszName = "Task_GameSub_Title";
    OutputDebugStringA("Task_GameSub_Title constructed\n");
}

Task_GameSub_Title::~Task_GameSub_Title() { OutputDebugStringA("Task_GameSub_Title destructed\n"); }

bool Task_GameSub_Title::Exec()
{
    ++nFrame;
    return true;
}

bool Task_GameSub_Title::Draw()
{
    CCommandList* pList = pTaskList->pFramework->pGraphics->GetCommandList();

    CStateBlockCommand block;
    block.nSortKey = CAPTION_SORT_KEY;
    AddStageSamplerStates(&block, D3DTOP_MODULATE);
    // Blending stays off: a fading letter dissolves through the alpha test instead.
    block.vecRenderStates = {{D3DRS_ALPHABLENDENABLE, FALSE},
                             {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                             {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                             {D3DRS_ALPHATESTENABLE, TRUE},
                             {D3DRS_ALPHAREF, 8},
                             {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                             {D3DRS_ZENABLE, D3DZB_TRUE},
                             {D3DRS_ZWRITEENABLE, TRUE},
                             {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}};
    pList->Add(block);

    CTextureListCommand texture;
    texture.nSortKey = CAPTION_SORT_KEY;
    texture.vecTextures.push_back(TextureBinding{0, CAPTION_FONT_TEXTURE});
    pList->Add(texture);

    const CaptionParams& p = m_Params;
    const DWORD t = nFrame;
    const LONG nLength = (LONG)p.strText.size();
    // The spacing is cut to whole pixels while the drawn side keeps its fraction: an fScale of 2.6
    // sets letters 20 apart and draws them 20.8 wide.
    const LONG s = TruncToInt32(p.fScale * 8.0f);
    const float fFullSide = p.fScale * 8.0f;

    // Nothing to show would otherwise never end.
    if (nLength == 0) {
        Terminate();
    }

    CDrawCommand draw;
    draw.nSortKey = CAPTION_SORT_KEY;
    draw.nPrimType = D3DPT_TRIANGLELIST;
    SpriteRecord glyph = {};
    std::strcpy(glyph.szName, "Font");
    // The x offsets lie evenly about the centre: four letters with s at 16 sit at -24, -8, 8 and
    // 24.
    for (LONG i = 0; i < nLength; ++i) {
        D3DXVECTOR2 uv0;
        D3DXVECTOR2 uv1;
        GetGlyphUV(p.strText[i], &uv0, &uv1);
        glyph.fU0 = uv0.x;
        glyph.fV0 = uv0.y;
        glyph.fU1 = uv1.x;
        glyph.fV1 = uv1.y;

        // Offsets come from the event table and may be anything; the sums wrap.
        const LONG nX = WrapAdd32(WrapAdd32(nCenterX, p.nOffsetX), s * i - ((nLength - 1) * s) / 2);
        const LONG nY = WrapSub32(WrapAdd32(nCenterY, p.nOffsetY), s / 2);
        const D3DXVECTOR2 pos((float)nX, (float)nY);

        // With a delay of 4 and stages of 10, 60 and 20 frames, letter 2 starts at 8, holds from
        // 18, vanishes from 78 and ends at 98.
        const DWORD nStart = p.nCharDelay * (DWORD)i;
        const DWORD nHoldStart = nStart + p.nAppearFrames;
        const DWORD nVanishStart = nHoldStart + p.nHoldFrames;
        const DWORD nEnd = nVanishStart + p.nVanishFrames;
        if (t < nStart) {
            continue;
        }
        ScreenVertex quad[4];
        if (t < nHoldStart) {
            // A stage of zero frames has an empty range, so neither this division nor the one for
            // vanishing is reached with a zero divisor. Five frames into ten give half the side
            // and alpha 127.
            float fP = (float)(t - nStart) / (float)p.nAppearFrames;
            DWORD nAlpha = (DWORD)TruncToInt32(fP * 255.0f);
            float fSide = fP * p.fScale * 8.0f;
            MakeQuad(pos, D3DXVECTOR2(fSide, fSide), 0.0f, 1.0f, (nAlpha << 24) | p.nColor, 0xFF000000, &glyph, quad);
        } else if (t < nVanishStart) {
            MakeRotatedQuad(pos, D3DXVECTOR2(fFullSide, fFullSide), 0, 0.0f, 1.0f, (255u << 24) | p.nColor, 0xFF000000,
                            &glyph, quad);
        } else if (t < nEnd) {
            // Halfway through, the letter is 1.5 times its full side with alpha 127.
            float fQ = (float)(t - nVanishStart) / (float)p.nVanishFrames;
            DWORD nAlpha = (DWORD)TruncToInt32((1.0f - fQ) * 255.0f);
            float fSide = (1.0f + fQ) * p.fScale * 8.0f;
            MakeRotatedQuad(pos, D3DXVECTOR2(fSide, fSide), 0, 0.0f, 1.0f, (nAlpha << 24) | p.nColor, 0xFF000000,
                            &glyph, quad);
        } else {
            // The stages are equally long for every letter, so none ends later than the last one.
            // Terminate only raises bDead, so this Draw still runs to its end.
            if (i == nLength - 1) {
                Terminate();
            }
            continue;
        }
        // Two triangles that share the edge between corners 1 and 2.
        draw.vecVertices.insert(draw.vecVertices.end(), {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]});
    }
    if (!draw.vecVertices.empty()) {
        pList->Add(draw);
    }
    return true;
}

void Task_GameSub_Title::Terminate() { bDead = 1; }
