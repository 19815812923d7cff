// Renders scores to stereo sound and writes the music files with their loop files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/tool/score.h"

namespace content {

struct RenderedSong {
    std::vector<float> vecLeft, vecRight;
    bool bLoop = false;
    size_t nLoopStart = 0, nLoopEnd = 0; // frames; the file runs a little past the end
};

// A looping song is laid out as intro, one pass of the loop body rendered in its steady
// state (so the notes and echoes that ring over the loop end are already in its start),
// and a short overhang; the intro's last moment cross-fades into the loop's end, so the
// jump from the loop end back to its start continues the same waveform.
RenderedSong RenderScore(const Score& score);
// Writes "<file>.ogg" and, for a loop, "<file>.ogg.info".
bool WriteSong(const RenderedSong& song, const std::string& strOggFile);
// Every *.txt score of strMusicDir becomes data/sound/<name>.ogg, in parallel.
bool BuildMusic(const std::string& strDataDir, const std::string& strMusicDir);

} // namespace content
