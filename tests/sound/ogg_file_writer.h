// Writes small Ogg Vorbis files for the music tests, and decodes them straight through
// the reference library to give the PCM a source must deliver.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void WriteOggPage(FILE* pFile, const ogg_page& og)
{
    // Header and body lie in separate buffers inside the stream state, so both are written before
    // the next ogg call can change them.
    fwrite(og.header, 1, og.header_len, pFile);
    fwrite(og.body, 1, og.body_len, pFile);
}

// A tone with a slow sweep, so that neighbouring frames differ after decoding.
inline bool WriteOggFile(const std::string& strPath, int nChannels, long nRate, long nFrames)
{
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.1f) != 0) {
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
    ogg_stream_init(&os, 1234);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the three header packets out at once, so the audio packets begin on a page
    // of their own, as the format demands.
    while (ogg_stream_flush(&os, &og) != 0) {
        WriteOggPage(pFile, og);
    }
    long nDone = 0;
    bool bEos = false;
    while (!bEos) {
        const long nChunk = 1024;
        // 20000 frames go in as 19 chunks of 1024 and one of 544; the next pass has n = 0 and ends
        // the stream.
        long n = nFrames - nDone < nChunk ? nFrames - nDone : nChunk;
        if (n > 0) {
            float** ppBuffer = vorbis_analysis_buffer(&vd, (int)n);
            for (long i = 0; i < n; ++i) {
                double t = (double)(nDone + i) / nRate;
                for (int c = 0; c < nChannels; ++c) {
                    // Each channel is 50 Hz above the one before it, so swapped channels would
                    // also show up as a difference.
                    ppBuffer[c][i] = (float)(0.5 * std::sin(2 * M_PI * (220.0 + 200.0 * t + 50.0 * c) * t));
                }
            }
            vorbis_analysis_wrote(&vd, (int)n);
            nDone += n;
        } else {
            // Writing zero frames marks the end of the stream, which lets the encoder trim the
            // last block to the true frame count.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (!bEos && ogg_stream_pageout(&os, &og) != 0) {
                    WriteOggPage(pFile, og);
                    bEos = ogg_page_eos(&og) != 0;
                }
            }
        }
        // No input is left here, so the pages still held back are forced out and the loop ends
        // even if none carried the end mark.
        if (n <= 0 && !bEos) {
            while (ogg_stream_flush(&os, &og) != 0) {
                WriteOggPage(pFile, og);
                bEos = bEos || ogg_page_eos(&og) != 0;
            }
            bEos = true;
        }
    }
    // The block and the encoder state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(pFile);
    return true;
}

// The whole stream as 16-bit little-endian PCM bytes.
inline std::vector<uint8_t> DecodeOggFile(const std::string& strPath)
{
    std::vector<uint8_t> pcm;
    OggVorbis_File vf;
    if (ov_fopen(strPath.c_str(), &vf) != 0) {
        return pcm;
    }
    char ab[4096];
    int nBitstream = 0;
    for (;;) {
        // The arguments after the size ask for little-endian, 2-byte, signed samples. A call may
        // return less than the buffer holds, so only zero or an error ends the loop.
        long n = ov_read(&vf, ab, sizeof(ab), 0, 2, 1, &nBitstream);
        if (n <= 0) {
            break;
        }
        pcm.insert(pcm.end(), ab, ab + n);
    }
    ov_clear(&vf);
    return pcm;
}

// What a source must deliver: frames up to the loop end, then the loop again and again;
// without a loop the stream and then silence.
inline std::vector<uint8_t> ExpectedMusic(const std::vector<uint8_t>& pcm, uint32_t nFrameBytes, bool bLoop,
                                          uint64_t nStart, uint64_t nEnd, size_t nBytes)
{
    const uint64_t nTotal = pcm.size() / nFrameBytes;
    if (nEnd == 0 || nEnd > nTotal) {
        nEnd = nTotal;
    }
    std::vector<uint8_t> out;
    // The first pass starts at frame 0, not at nStart. For stereo with a loop from 1000 to 49613
    // it gives 198452 bytes, and each later pass gives 48613 frames, or 194452 bytes.
    out.insert(out.end(), pcm.begin(), pcm.begin() + (bLoop ? nEnd : nTotal) * nFrameBytes);
    while (out.size() < nBytes) {
        if (!bLoop) {
            out.resize(nBytes, 0);
            break;
        }
        // A looping caller must pass nStart below the loop end, since an empty piece would never
        // fill the output.
        out.insert(out.end(), pcm.begin() + nStart * nFrameBytes, pcm.begin() + nEnd * nFrameBytes);
    }
    // The last pass usually overshoots, so the result is cut to the size asked for.
    out.resize(nBytes);
    return out;
}
