// vantor_content --out <data folder> --music <score folder> [--art <art folder>]
//                [--stages <folder>] [--patterns <folder>] [--scripts <folder>]
// Patterns need the stages: their speed budgets follow the stage a shooter first appears in.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "content/tool/effect_synth.h"
#include "content/tool/font_drawing.h"
#include "content/tool/music_synth.h"
#include "content/tool/pattern_compiler.h"
#include "content/tool/script_check.h"
#include "content/tool/sheet_render.h"
#include "content/tool/stage_compiler.h"
#include "content/tool/tile_render.h"

int main(int argc, char** argv)
{
    std::map<std::string, std::string> mapArgs;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            mapArgs[argv[i] + 2] = argv[i + 1];
        }
    }
    const std::string strOut = mapArgs["out"], strMusic = mapArgs["music"], strArt = mapArgs["art"];
    const std::string strStages = mapArgs["stages"], strPatterns = mapArgs["patterns"], strScripts = mapArgs["scripts"];
    if (strOut.empty() || strMusic.empty()) {
        std::fprintf(stderr, "usage: %s --out <data folder> --music <score folder> [--art <art folder>]\n", argv[0]);
        return 2;
    }
    // data/ sits in the folder the game runs from; the sheets name their files from there.
    const std::string strRoot = strOut + "/..";
    bool bPictures = true, bEffects = true, bArt = true, bTables = true;
    // The music takes longest; everything else is made beside it.
    std::thread other([&]() {
        bPictures = content::BuildFont(strOut);
        bEffects = content::BuildEffects(strOut);
        if (!strStages.empty()) {
            bTables = content::BuildStages(strStages, strOut);
            if (!strPatterns.empty()) {
                bTables = content::BuildPatterns(strPatterns, strStages, strOut) && bTables;
            }
        }
        if (!strScripts.empty()) {
            bTables = content::BuildScripts(strScripts, strOut) && bTables;
        }
        if (!strArt.empty()) {
            bArt = content::BuildSheets(strArt, strRoot) && content::BuildTiles(strArt, strOut);
        }
    });
    bool bMusic = content::BuildMusic(strOut, strMusic);
    other.join();
    if (!bPictures || !bEffects || !bMusic || !bArt || !bTables) {
        std::fprintf(stderr, "content: data set incomplete\n");
        return 1;
    }
    return 0;
}
