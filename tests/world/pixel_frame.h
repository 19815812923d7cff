// Pixel tests of the play field draw their passes after what the stage's frame sets up
// first: culling and lighting off, the specular add on, the screen vertex format.
#pragma once

#include "framework/command_list.h"
#include "framework/render_command.h"

inline void QueueStageBaseState(CCommandList* pCommands)
{
    CStateBlockCommand base;
    base.vecRenderStates = {{D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_LIGHTING, FALSE}, {D3DRS_SPECULARENABLE, TRUE}};
    pCommands->Add(base);
    CSetFvfCommand fvf;
    fvf.nFVF = FVF_SCREENVERTEX;
    pCommands->Add(fvf);
}
