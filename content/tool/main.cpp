// vantor_content view-stage <stage source> --data <data folder> --out <png>
// vantor_content --out <data folder> [--music <score folder>] [--art <art folder>]
//                [--stages <folder> [--patterns <folder>]] [--scripts <folder>]
// Each part is built only when its folder is named, so the build can rerun just the part
// whose sources changed. The music brings the font and the sound effects with it.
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
#include "content/tool/stage_view.h"
#include "content/tool/tile_render.h"

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "view-stage") == 0) {
        return content::RunViewStage(argc, argv);
    }
    std::map<std::string, std::string> mapArgs;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            mapArgs[argv[i] + 2] = argv[i + 1];
        }
    }
    const std::string strOut = mapArgs["out"], strMusic = mapArgs["music"], strArt = mapArgs["art"];
    const std::string strStages = mapArgs["stages"], strPatterns = mapArgs["patterns"], strScripts = mapArgs["scripts"];
    if (strOut.empty() || (!strPatterns.empty() && strStages.empty())) {
        std::fprintf(stderr,
                     "usage: %s --out <data folder> [--music <scores>] [--art <art>] [--stages <stages> "
                     "[--patterns <patterns>]] [--scripts <scripts>]\n",
                     argv[0]);
        return 2;
    }
    // data/ sits in the folder the game runs from; the sheets name their files from there.
    const std::string strRoot = strOut + "/..";
    bool bOk = true, bMusic = true;
    // The music takes longest; everything else is made beside it.
    std::thread music([&]() {
        if (!strMusic.empty()) {
            bMusic = content::BuildMusic(strOut, strMusic);
        }
    });
    if (!strMusic.empty()) {
        bOk = content::BuildFont(strOut) && bOk;
        bOk = content::BuildEffects(strOut) && bOk;
    }
    if (!strStages.empty()) {
        bOk = content::BuildStages(strStages, strOut) && bOk;
        if (!strPatterns.empty()) {
            bOk = content::BuildPatterns(strPatterns, strStages, strOut) && bOk;
        }
    }
    if (!strScripts.empty()) {
        bOk = content::BuildScripts(strScripts, strOut) && bOk;
    }
    if (!strArt.empty()) {
        bOk = content::BuildSheets(strArt, strRoot) && content::BuildTiles(strArt, strOut) && bOk;
    }
    music.join();
    if (!bOk || !bMusic) {
        std::fprintf(stderr, "content: data set incomplete\n");
        return 1;
    }
    return 0;
}
