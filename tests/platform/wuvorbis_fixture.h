// Writes small Ogg Vorbis files for tests, encoded from given 16-bit PCM.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A tone that changes pitch, so that seeks land on recognisably different data.
inline std::vector<int16_t> MakeTestTone(int nChannels, long nFrames)
{
    // Samples are interleaved: channel c of frame i is at i * nChannels + c.
    std::vector<int16_t> a(static_cast<size_t>(nFrames) * nChannels);
    // The phase grows with the square of i, so the pitch rises steadily: the step per frame is
    // about 0.01 at the start and 0.028 at frame 30000. Channel c multiplies the phase by c + 1,
    // which tells the channels apart.
    for (long i = 0; i < nFrames; ++i)
        for (int c = 0; c < nChannels; ++c)
            a[i * nChannels + c] =
                static_cast<int16_t>(12000.0 * std::sin(i * (0.01 + 0.0000003 * i) * (c + 1)));
    return a;
}

// aPcm holds interleaved samples. The result is false when the file cannot be opened, the encoder
// refuses the format, or closing the file fails.
inline bool WriteTestOgg(const char* szPath, int nChannels, long nRate, const std::vector<int16_t>& aPcm)
{
    FILE* pFile = fopen(szPath, "wb");
    if (pFile == nullptr)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.3f) != 0) {
        fclose(pFile);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    // A Vorbis stream has to begin with these three packets in this order, before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing writes pages even when they are not full, so that audio starts on a page of its
    // own.
    while (ogg_stream_flush(&os, &og) != 0) {
        fwrite(og.header, 1, og.header_len, pFile);
        fwrite(og.body, 1, og.body_len, pFile);
    }

    const long nFrames = static_cast<long>(aPcm.size()) / nChannels;
    const long CHUNK = 1024;
    bool bEnd = false;
    bool bSignalled = false;
    for (long nDone = 0; !bEnd;) {
        // 30000 frames give 29 chunks of 1024, then one of 304, then 0, which leads to the end
        // signal.
        const long nCount = std::min(CHUNK, nFrames - nDone);
        if (nCount > 0) {
            float** ppBuffer = vorbis_analysis_buffer(&vd, static_cast<int>(nCount));
            // The encoder takes one float array per channel, so the samples are split up and
            // scaled: 16384 becomes 0.5.
            for (long i = 0; i < nCount; ++i)
                for (int c = 0; c < nChannels; ++c)
                    ppBuffer[c][i] = aPcm[(nDone + i) * nChannels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(nCount));
            nDone += nCount;
        } else if (!bSignalled) {
            // A count of 0 tells the encoder that the input has ended, so that it releases its
            // remaining blocks and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
            bSignalled = true;
        } else {
            break;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                // Only finished pages come out here, and the last packet's mark also forces out
                // the final one.
                while (ogg_stream_pageout(&os, &og) != 0) {
                    fwrite(og.header, 1, og.header_len, pFile);
                    fwrite(og.body, 1, og.body_len, pFile);
                    if (ogg_page_eos(&og))
                        bEnd = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last, because the encoder state refers to it.
    vorbis_info_clear(&vi);
    // Closing writes out buffered data, so a full disk may show only here.
    return fclose(pFile) == 0;
}
