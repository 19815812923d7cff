// The game's sound effects, synthesised from the recipes in effect_recipes.cpp.
#pragma once

#include <string>
#include <vector>

namespace content {

struct EffectRecipe {
    const char* szFile;               // below data/sound/se/
    bool bLoop;                       // held loops are built to be exactly periodic
    float fPeakDb;                    // level of the loudest sample
    std::vector<float> (*pfnBuild)(); // mono samples at SAMPLE_RATE
};

const std::vector<EffectRecipe>& EffectRecipes();
// Renders one recipe to its finished samples: levelled and, unless it loops, faded at both ends.
std::vector<float> RenderEffect(const EffectRecipe& recipe);
bool BuildEffects(const std::string& strDataDir);

} // namespace content
