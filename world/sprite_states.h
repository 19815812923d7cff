// The states every sprite drawing of the play field sets in its state block: blending,
// alpha test and depth, the texture stages that add the vertex specular colour (the hit
// flash), and point sampling.
#pragma once

#include "framework/render_command.h"

// In this order: blend enable, source and destination blend, alpha test greater than
// nAlphaRef, depth test less-or-equal with or without depth writes.
void SetSpriteRenderStates(CStateBlockCommand* pBlock, BOOL bAlphaBlend, DWORD nDestBlend, DWORD nAlphaRef,
                           BOOL bZWrite);
// Stage 0 applies nStage0ColorOp to the current colour and the texture, stage 1 adds the
// specular colour, stage 2 is off; the first nSamplers samplers filter by point.
void SetSpriteStageStates(CStateBlockCommand* pBlock, DWORD nStage0ColorOp, DWORD nSamplers);
