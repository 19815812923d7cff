// Ogg Vorbis files through libvorbisenc.
#pragma once

#include <string>
#include <vector>

namespace content {

// vecLeft and vecRight are the two channels, equal in length, in -1..1.
// fQuality is libvorbisenc's VBR quality (-0.1 to 1.0).
bool WriteOggStereo(const std::string& strFile, int nRate, const std::vector<float>& vecLeft,
                    const std::vector<float>& vecRight, float fQuality);

} // namespace content
