/*
 * Encodes two float channels as Ogg Vorbis in memory and writes the file in one go at the end.
 * Samples go to the encoder in blocks, which yield packets; the Ogg stream gathers packets into
 * pages, and the pages are appended to one byte vector. A failure before encoding starts leaves no
 * file behind.
 */
#include "content/tool/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "content/tool/file_util.h"

namespace content {

namespace {

// Copies the page at once, because its pointers refer to the stream's own storage, which later
// stream calls reuse.
void AppendPage(std::vector<uint8_t>& vecOut, const ogg_page& page)
{
    vecOut.insert(vecOut.end(), page.header, page.header + page.header_len);
    vecOut.insert(vecOut.end(), page.body, page.body + page.body_len);
}

} // namespace

bool WriteOggStereo(const std::string& strFile, int nRate, const std::vector<float>& vecLeft,
                    const std::vector<float>& vecRight, float fQuality)
{
    // The copy loop below takes its count from the left channel alone, so both must match.
    if (vecLeft.size() != vecRight.size()) {
        std::fprintf(stderr, "content: %s: channels differ in length\n", strFile.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, nRate, fQuality) != 0) {
        std::fprintf(stderr, "content: %s: the encoder refused its settings\n", strFile.c_str());
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "vantor content tool");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial keeps the build reproducible.
    ogg_stream_init(&os, 0x56414E54);

    std::vector<uint8_t> vecOut;
    ogg_packet header, headerComm, headerCode;
    // Vorbis requires these three packets first and in this order: identification, comments,
    // codebooks.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    // Flushing forces out pages that aren't full, so the audio starts on a fresh page as the
    // format demands.
    while (ogg_stream_flush(&os, &page) != 0) {
        AppendPage(vecOut, page);
    }

    const size_t BLOCK = 4096;
    size_t nPos = 0;
    bool bEnd = false;
    bool bEndSignalled = false;
    while (!bEnd) {
        // For 10000 frames the counts are 4096, 4096, 1808 and then 0.
        size_t nCount = vecLeft.size() - nPos;
        if (nCount > BLOCK) {
            nCount = BLOCK;
        }
        if (nCount == 0) {
            if (bEndSignalled) {
                break; // every packet is out; the last page carried the end mark
            }
            // A count of zero tells the encoder that the input is over, so it releases what it
            // still holds and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
            bEndSignalled = true;
        } else {
            float** ppBuffer = vorbis_analysis_buffer(&vd, (int)nCount);
            std::memcpy(ppBuffer[0], vecLeft.data() + nPos, nCount * sizeof(float));
            std::memcpy(ppBuffer[1], vecRight.data() + nPos, nCount * sizeof(float));
            vorbis_analysis_wrote(&vd, (int)nCount);
            nPos += nCount;
        }
        // One block of input may complete no analysis block or several, so this drains whatever is
        // ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(vecOut, page);
                    // The page with the end mark stops the outer loop.
                    if (ogg_page_eos(&page)) {
                        bEnd = true;
                    }
                }
            }
        }
    }

    // Teardown runs opposite to setup, since the block depends on the encoder state and that on
    // vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return WriteFileBytes(strFile, vecOut);
}

} // namespace content
