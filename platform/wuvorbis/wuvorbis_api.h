// The decoder library's exports as the game's binding sees them: the vorbisfile API with
// the prefix "wu_", plus a few of the library's own calls. The library is loaded at run
// time (LoadLibraryA("wuvorbis.dll"), platform/win32/module.h) and bound by name, so the
// binding needs only these types, not the decoder's headers.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int64_t wu_ogg_int64_t;

// Mirrors of the decoder's structures, field for field, as far as callers read them.
struct wu_ov_callbacks {
    size_t (*read_func)(void* ptr, size_t size, size_t nmemb, void* datasource);
    int (*seek_func)(void* datasource, wu_ogg_int64_t offset, int whence);
    int (*close_func)(void* datasource);
    long (*tell_func)(void* datasource);
};

struct wu_vorbis_info {
    int version;
    int channels;
    long rate;
    long bitrate_upper;
    long bitrate_nominal;
    long bitrate_lower;
    long bitrate_window;
    void* codec_setup;
};

struct wu_vorbis_comment;

// Callers keep the decoder state in a byte block of at least Query_sizeof_OggVorbis_File()
// bytes, aligned to 16; "vf" below points at it.
#define WU_OGG_FILE_STATE_ALIGN 16

// vorbisfile results, as the decoder reports them.
#define WU_OV_FALSE -1
#define WU_OV_EOF -2
#define WU_OV_HOLE -3
#define WU_OV_EREAD -128
#define WU_OV_EFAULT -129
#define WU_OV_EIMPL -130
#define WU_OV_EINVAL -131
#define WU_OV_ENOTVORBIS -132
#define WU_OV_EBADHEADER -133
#define WU_OV_EVERSION -134
#define WU_OV_ENOTAUDIO -135
#define WU_OV_EBADPACKET -136
#define WU_OV_EBADLINK -137
#define WU_OV_ENOSEEK -138

extern "C" {
typedef int (*PFN_Query_sizeof_OggVorbis_File)(void);
typedef int (*PFN_wu_DetectCPU)(void);
typedef void (*PFN_wu_SetCPUType)(int nType);
typedef void (*PFN_wu_ScaleOutput)(float fScale);

typedef int (*PFN_wu_ov_clear)(void* vf);
typedef int (*PFN_wu_ov_open_callbacks)(void* datasource, void* vf, const char* initial, long ibytes,
                                        wu_ov_callbacks callbacks);
typedef int (*PFN_wu_ov_test_callbacks)(void* datasource, void* vf, const char* initial, long ibytes,
                                        wu_ov_callbacks callbacks);
typedef int (*PFN_wu_ov_test_open)(void* vf);
typedef long (*PFN_wu_ov_bitrate)(void* vf, int i);
typedef long (*PFN_wu_ov_bitrate_instant)(void* vf);
typedef long (*PFN_wu_ov_streams)(void* vf);
typedef long (*PFN_wu_ov_seekable)(void* vf);
typedef long (*PFN_wu_ov_serialnumber)(void* vf, int i);
typedef wu_ogg_int64_t (*PFN_wu_ov_raw_total)(void* vf, int i);
typedef wu_ogg_int64_t (*PFN_wu_ov_pcm_total)(void* vf, int i);
typedef double (*PFN_wu_ov_time_total)(void* vf, int i);
typedef int (*PFN_wu_ov_raw_seek)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_pcm_seek)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_pcm_seek_page)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_time_seek)(void* vf, double pos);
typedef int (*PFN_wu_ov_time_seek_page)(void* vf, double pos);
typedef int (*PFN_wu_ov_raw_seek_lap)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_pcm_seek_lap)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_pcm_seek_page_lap)(void* vf, wu_ogg_int64_t pos);
typedef int (*PFN_wu_ov_time_seek_lap)(void* vf, double pos);
typedef int (*PFN_wu_ov_time_seek_page_lap)(void* vf, double pos);
typedef wu_ogg_int64_t (*PFN_wu_ov_raw_tell)(void* vf);
typedef wu_ogg_int64_t (*PFN_wu_ov_pcm_tell)(void* vf);
typedef double (*PFN_wu_ov_time_tell)(void* vf);
typedef wu_vorbis_info* (*PFN_wu_ov_info)(void* vf, int link);
typedef wu_vorbis_comment* (*PFN_wu_ov_comment)(void* vf, int link);
typedef long (*PFN_wu_ov_read_float)(void* vf, float*** pcm_channels, int samples, int* bitstream);
typedef long (*PFN_wu_ov_read)(void* vf, char* buffer, int length, int bigendianp, int word, int sgned, int* bitstream);
typedef int (*PFN_wu_ov_crosslap)(void* vf1, void* vf2);
typedef int (*PFN_wu_ov_halfrate)(void* vf, int flag);
typedef int (*PFN_wu_ov_halfrate_p)(void* vf);
}
