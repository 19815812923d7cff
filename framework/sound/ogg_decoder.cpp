/*
 * Loads the decoder library at run time and fills g_OggDecoder with the addresses of its
 * functions. BindOggDecoder stores the module handle, checks the size of the decoder state, then
 * walks EXPORTS and writes each address to its member. Once the library is loaded, a failure goes
 * through UnbindOggDecoder, so a finished bind leaves the table either complete or empty.
 */
#include "framework/sound/ogg_decoder.h"

#include <cstddef>
#include <cstring>

OggDecoderApi g_OggDecoder = {};

namespace {

struct ExportEntry {
    const char* szName;
    size_t nOffset;
};

// The one name serves as export string and as member offset, so a member must be spelled exactly
// like the library's export.
#define OGG_EXPORT(name)                                                                                               \
    ExportEntry { #name, offsetof(OggDecoderApi, name) }

// The library's table order; the first missing name decides.
const ExportEntry EXPORTS[OGG_DECODER_EXPORT_COUNT] = {
    OGG_EXPORT(wu_ov_clear),          OGG_EXPORT(wu_ov_open_callbacks),
    OGG_EXPORT(wu_ov_test_callbacks), OGG_EXPORT(wu_ov_test_open),
    OGG_EXPORT(wu_ov_bitrate),        OGG_EXPORT(wu_ov_bitrate_instant),
    OGG_EXPORT(wu_ov_streams),        OGG_EXPORT(wu_ov_seekable),
    OGG_EXPORT(wu_ov_serialnumber),   OGG_EXPORT(wu_ov_raw_total),
    OGG_EXPORT(wu_ov_pcm_total),      OGG_EXPORT(wu_ov_time_total),
    OGG_EXPORT(wu_ov_raw_seek),       OGG_EXPORT(wu_ov_pcm_seek),
    OGG_EXPORT(wu_ov_pcm_seek_page),  OGG_EXPORT(wu_ov_time_seek),
    OGG_EXPORT(wu_ov_time_seek_page), OGG_EXPORT(wu_ov_raw_seek_lap),
    OGG_EXPORT(wu_ov_pcm_seek_lap),   OGG_EXPORT(wu_ov_pcm_seek_page_lap),
    OGG_EXPORT(wu_ov_time_seek_lap),  OGG_EXPORT(wu_ov_time_seek_page_lap),
    OGG_EXPORT(wu_ov_raw_tell),       OGG_EXPORT(wu_ov_pcm_tell),
    OGG_EXPORT(wu_ov_time_tell),      OGG_EXPORT(wu_ov_info),
    OGG_EXPORT(wu_ov_comment),        OGG_EXPORT(wu_ov_read_float),
    OGG_EXPORT(wu_ov_read),           OGG_EXPORT(wu_ov_crosslap),
    OGG_EXPORT(wu_ov_halfrate),       OGG_EXPORT(wu_ov_halfrate_p),
    OGG_EXPORT(wu_SetCPUType),        OGG_EXPORT(wu_DetectCPU),
    OGG_EXPORT(wu_ScaleOutput),
};

} // namespace

bool IsOggDecoderBound() { return g_OggDecoder.hModule != nullptr; }

int32_t BindOggDecoder(const char* szDll)
{
    // Binds are not counted: a second call keeps the library already loaded, even if szDll names
    // another, and a single UnbindOggDecoder releases it.
    if (IsOggDecoderBound()) {
        return OGG_BIND_OK;
    }
    HMODULE hModule = LoadLibraryA(szDll != nullptr ? szDll : OGG_DECODER_DEFAULT_NAME);
    if (hModule == nullptr) {
        return OGG_BIND_E_LOAD;
    }
    // Stored before the checks because UnbindOggDecoder frees the library through this field.
    g_OggDecoder.hModule = hModule;
    FARPROC pfnQuery = GetProcAddress(hModule, "Query_sizeof_OggVorbis_File");
    if (pfnQuery == nullptr) {
        UnbindOggDecoder();
        return OGG_BIND_E_EXPORT;
    }
    memcpy(&g_OggDecoder.Query_sizeof_OggVorbis_File, &pfnQuery, sizeof(pfnQuery));
    // Checked before a stream can open, since the library writes its state into a fixed buffer: a
    // reported 960 bytes passes, 961 is refused.
    if (g_OggDecoder.Query_sizeof_OggVorbis_File() > OGG_FILE_STATE_BYTES) {
        UnbindOggDecoder();
        return OGG_BIND_E_STATESIZE;
    }
    for (const ExportEntry& entry : EXPORTS) {
        FARPROC pfn = GetProcAddress(hModule, entry.szName);
        if (pfn == nullptr) {
            UnbindOggDecoder();
            return OGG_BIND_E_EXPORT;
        }
        memcpy(reinterpret_cast<uint8_t*>(&g_OggDecoder) + entry.nOffset, &pfn, sizeof(pfn));
    }
    return OGG_BIND_OK;
}

// Does nothing harmful when unbound. Open streams must be closed first, because
// COggStreamSource::Close calls wu_ov_clear through this table.
int32_t UnbindOggDecoder()
{
    if (g_OggDecoder.hModule != nullptr) {
        FreeLibrary(g_OggDecoder.hModule);
    }
    g_OggDecoder = OggDecoderApi{};
    return 0;
}
