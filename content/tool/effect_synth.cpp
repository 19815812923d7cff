#include "content/tool/effect_synth.h"

#include <cmath>
#include <cstdio>

#include "content/tool/dsp.h"
#include "content/tool/wave_writer.h"

namespace content {

std::vector<float> RenderEffect(const EffectRecipe& recipe)
{
    std::vector<float> vec = recipe.pfnBuild();
    const float fPeak = Peak(vec);
    if (fPeak > 0.0f) {
        Scale(vec, (float)DbToGain(recipe.fPeakDb) / fPeak);
    }
    if (!recipe.bLoop) {
        // A few milliseconds each way: enough to hide the edge, short enough to keep the attack.
        FadeEdges(vec, SAMPLE_RATE / 1000 * 2, SAMPLE_RATE / 1000 * 8);
    }
    return vec;
}

bool BuildEffects(const std::string& strDataDir)
{
    bool bOk = true;
    for (const EffectRecipe& recipe : EffectRecipes()) {
        std::string strFile = strDataDir + "/sound/se/" + recipe.szFile;
        bOk = WriteWave16(strFile, 1, SAMPLE_RATE, ToPcm16(RenderEffect(recipe))) && bOk;
    }
    return bOk;
}

} // namespace content
