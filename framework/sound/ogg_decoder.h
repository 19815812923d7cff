// Binding of the outside Ogg Vorbis decoder library, loaded at run time by name.
#pragma once

#include <cstdint>

#include "platform/win32/module.h"
#include "platform/wuvorbis/wuvorbis_api.h"

// Size of the buffer in which a COggStreamSource holds the library's decoder state. BindOggDecoder
// refuses a library that reports a larger one.
#define OGG_FILE_STATE_BYTES 960
// Number of rows in EXPORTS. Query_sizeof_OggVorbis_File is not counted, as it is looked up on its
// own. A number above the real row count would leave rows with a null name.
#define OGG_DECODER_EXPORT_COUNT 35
#define OGG_DECODER_DEFAULT_NAME "wuvorbis.dll"

// After a result other than OGG_BIND_OK the table is unbound, so a later call may try again, also
// with another name.
#define OGG_BIND_OK 0
#define OGG_BIND_E_LOAD 1
#define OGG_BIND_E_EXPORT 2
#define OGG_BIND_E_STATESIZE 3

// One per process; every pointer is NULL while unbound.
struct OggDecoderApi {
    // This handle alone decides whether the decoder counts as bound.
    HMODULE hModule;
    PFN_Query_sizeof_OggVorbis_File Query_sizeof_OggVorbis_File;
    // The members from here on are filled through EXPORTS. A new one needs a row there and a
    // higher count; the order of members is free, since rows carry offsets.
    PFN_wu_ov_clear wu_ov_clear;
    PFN_wu_ov_open_callbacks wu_ov_open_callbacks;
    PFN_wu_ov_test_callbacks wu_ov_test_callbacks;
    PFN_wu_ov_test_open wu_ov_test_open;
    PFN_wu_ov_bitrate wu_ov_bitrate;
    PFN_wu_ov_bitrate_instant wu_ov_bitrate_instant;
    PFN_wu_ov_streams wu_ov_streams;
    PFN_wu_ov_seekable wu_ov_seekable;
    PFN_wu_ov_serialnumber wu_ov_serialnumber;
    PFN_wu_ov_raw_total wu_ov_raw_total;
    PFN_wu_ov_pcm_total wu_ov_pcm_total;
    PFN_wu_ov_time_total wu_ov_time_total;
    PFN_wu_ov_raw_seek wu_ov_raw_seek;
    PFN_wu_ov_pcm_seek wu_ov_pcm_seek;
    PFN_wu_ov_pcm_seek_page wu_ov_pcm_seek_page;
    PFN_wu_ov_time_seek wu_ov_time_seek;
    PFN_wu_ov_time_seek_page wu_ov_time_seek_page;
    PFN_wu_ov_raw_seek_lap wu_ov_raw_seek_lap;
    PFN_wu_ov_pcm_seek_lap wu_ov_pcm_seek_lap;
    PFN_wu_ov_pcm_seek_page_lap wu_ov_pcm_seek_page_lap;
    PFN_wu_ov_time_seek_lap wu_ov_time_seek_lap;
    PFN_wu_ov_time_seek_page_lap wu_ov_time_seek_page_lap;
    PFN_wu_ov_raw_tell wu_ov_raw_tell;
    PFN_wu_ov_pcm_tell wu_ov_pcm_tell;
    PFN_wu_ov_time_tell wu_ov_time_tell;
    PFN_wu_ov_info wu_ov_info;
    PFN_wu_ov_comment wu_ov_comment;
    PFN_wu_ov_read_float wu_ov_read_float;
    PFN_wu_ov_read wu_ov_read;
    PFN_wu_ov_crosslap wu_ov_crosslap;
    PFN_wu_ov_halfrate wu_ov_halfrate;
    PFN_wu_ov_halfrate_p wu_ov_halfrate_p;
    PFN_wu_SetCPUType wu_SetCPUType;
    PFN_wu_DetectCPU wu_DetectCPU;
    PFN_wu_ScaleOutput wu_ScaleOutput;
};

extern OggDecoderApi g_OggDecoder;

// NULL selects the default library. 0 also when already bound.
int32_t BindOggDecoder(const char* szDll);
int32_t UnbindOggDecoder();
bool IsOggDecoderBound();
