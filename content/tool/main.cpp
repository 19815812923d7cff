// vantor_content --out <data folder> --music <score folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "content/tool/effect_synth.h"
#include "content/tool/font_drawing.h"
#include "content/tool/music_synth.h"

int main(int argc, char** argv)
{
    std::string strOut, strMusic;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) {
            strOut = argv[i + 1];
        } else if (std::strcmp(argv[i], "--music") == 0) {
            strMusic = argv[i + 1];
        }
    }
    if (strOut.empty() || strMusic.empty()) {
        std::fprintf(stderr, "usage: %s --out <data folder> --music <score folder>\n", argv[0]);
        return 2;
    }
    bool bPictures = true, bEffects = true;
    // The music takes longest; pictures and effects are made beside it.
    std::thread other([&]() {
        bPictures = content::BuildFont(strOut);
        bEffects = content::BuildEffects(strOut);
    });
    bool bMusic = content::BuildMusic(strOut, strMusic);
    other.join();
    if (!bPictures || !bEffects || !bMusic) {
        std::fprintf(stderr, "content: data set incomplete\n");
        return 1;
    }
    return 0;
}
