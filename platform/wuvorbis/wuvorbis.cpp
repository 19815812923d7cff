// The decoder library: every vorbisfile call under the prefix "wu_", forwarding to the
// system's libvorbisfile, plus the library's own CPU and output-scale calls.
#include <vorbis/vorbisfile.h>

#include <cstddef>

#include "platform/wuvorbis/wuvorbis_api.h"

// The binding reads these through its own mirrors.
static_assert(offsetof(vorbis_info, channels) == offsetof(wu_vorbis_info, channels));
// wu_ov_info hands out the decoder's own vorbis_info and the binding reads it as wu_vorbis_info.
// Binding by name checks no types, so a shifted field would show up only as a wrong sample rate.
static_assert(offsetof(vorbis_info, rate) == offsetof(wu_vorbis_info, rate));
// Catches a field added or dropped behind the two offsets checked above.
static_assert(sizeof(vorbis_info) == sizeof(wu_vorbis_info));
// The callbacks are passed by value, so both sides must agree on how many bytes cross the call.
static_assert(sizeof(ov_callbacks) == sizeof(wu_ov_callbacks));
// File() casts the caller's byte block, which promises no more than 16-byte alignment.
static_assert(alignof(OggVorbis_File) <= WU_OGG_FILE_STATE_ALIGN);

// C linkage keeps the names unmangled for the lookup by name, and default visibility exports them
// even in a build that hides symbols.
#define WU_EXPORT extern "C" __attribute__((visibility("default")))

// Test builds of the library stand for a decoder whose state does not fit the caller's.
#ifndef WUVORBIS_STATE_SIZE
#define WUVORBIS_STATE_SIZE ((int)sizeof(OggVorbis_File))
#endif

// A cast without checks: the block must already be large and aligned enough, and it holds a usable
// decoder only after one of the open or test calls has succeeded.
static OggVorbis_File* File(void* vf) { return static_cast<OggVorbis_File*>(vf); }

// The two structures are distinct types, so the pointers are copied one by one. The compiler then
// rejects a callback whose signature differs, which a cast of the whole structure would hide.
static ov_callbacks Callbacks(const wu_ov_callbacks& cb)
{
    ov_callbacks result;
    result.read_func = cb.read_func;
    result.seek_func = cb.seek_func;
    result.close_func = cb.close_func;
    result.tell_func = cb.tell_func;
    return result;
}

#ifndef WUVORBIS_OMIT_SIZE_QUERY
// Callers ask this before they set aside the block for "vf", so it has to be called ahead of any
// open.
WU_EXPORT int Query_sizeof_OggVorbis_File(void) { return WUVORBIS_STATE_SIZE; }
#endif

// The decoder has one code path on every processor.
WU_EXPORT int wu_DetectCPU(void) { return 0; }
// Accepts the call and ignores the type; the export exists so that a lookup by name succeeds.
WU_EXPORT void wu_SetCPUType(int) {}
#ifndef WUVORBIS_OMIT_SCALE_OUTPUT
// The factor is ignored, so samples come out at the decoder's own level.
WU_EXPORT void wu_ScaleOutput(float) {}
#endif

// Releases what the decoder holds inside the block, while the block itself stays with the caller.
WU_EXPORT int wu_ov_clear(void* vf) { return ov_clear(File(vf)); }
WU_EXPORT int wu_ov_fopen(const char* path, void* vf) { return ov_fopen(path, File(vf)); }
// After a successful open the decoder owns the file and wu_ov_clear closes it, so the caller must
// not. "initial" holds "ibytes" bytes already taken from the stream, or NULL and 0.
WU_EXPORT int wu_ov_open(FILE* f, void* vf, const char* initial, long ibytes)
{
    return ov_open(f, File(vf), initial, ibytes);
}
WU_EXPORT int wu_ov_open_callbacks(void* datasource, void* vf, const char* initial, long ibytes,
                                   wu_ov_callbacks callbacks)
{
    return ov_open_callbacks(datasource, File(vf), initial, ibytes, Callbacks(callbacks));
}
// Opens only far enough to recognise the stream; wu_ov_test_open finishes the job on the same
// block before anything is decoded.
WU_EXPORT int wu_ov_test(FILE* f, void* vf, const char* initial, long ibytes)
{
    return ov_test(f, File(vf), initial, ibytes);
}
WU_EXPORT int wu_ov_test_callbacks(void* datasource, void* vf, const char* initial, long ibytes,
                                   wu_ov_callbacks callbacks)
{
    return ov_test_callbacks(datasource, File(vf), initial, ibytes, Callbacks(callbacks));
}
WU_EXPORT int wu_ov_test_open(void* vf) { return ov_test_open(File(vf)); }

WU_EXPORT long wu_ov_bitrate(void* vf, int i) { return ov_bitrate(File(vf), i); }
WU_EXPORT long wu_ov_bitrate_instant(void* vf) { return ov_bitrate_instant(File(vf)); }
WU_EXPORT long wu_ov_streams(void* vf) { return ov_streams(File(vf)); }
WU_EXPORT long wu_ov_seekable(void* vf) { return ov_seekable(File(vf)); }
WU_EXPORT long wu_ov_serialnumber(void* vf, int i) { return ov_serialnumber(File(vf), i); }

// An index of -1 asks for the whole stream instead of one link.
WU_EXPORT ogg_int64_t wu_ov_raw_total(void* vf, int i) { return ov_raw_total(File(vf), i); }
WU_EXPORT ogg_int64_t wu_ov_pcm_total(void* vf, int i) { return ov_pcm_total(File(vf), i); }
WU_EXPORT double wu_ov_time_total(void* vf, int i) { return ov_time_total(File(vf), i); }

WU_EXPORT int wu_ov_raw_seek(void* vf, ogg_int64_t pos) { return ov_raw_seek(File(vf), pos); }
WU_EXPORT int wu_ov_pcm_seek(void* vf, ogg_int64_t pos) { return ov_pcm_seek(File(vf), pos); }
WU_EXPORT int wu_ov_pcm_seek_page(void* vf, ogg_int64_t pos) { return ov_pcm_seek_page(File(vf), pos); }
WU_EXPORT int wu_ov_time_seek(void* vf, double pos) { return ov_time_seek(File(vf), pos); }
WU_EXPORT int wu_ov_time_seek_page(void* vf, double pos) { return ov_time_seek_page(File(vf), pos); }

// The lap variants blend the sound before the jump into the sound after it, which avoids a click.
WU_EXPORT int wu_ov_raw_seek_lap(void* vf, ogg_int64_t pos) { return ov_raw_seek_lap(File(vf), pos); }
WU_EXPORT int wu_ov_pcm_seek_lap(void* vf, ogg_int64_t pos) { return ov_pcm_seek_lap(File(vf), pos); }
WU_EXPORT int wu_ov_pcm_seek_page_lap(void* vf, ogg_int64_t pos) { return ov_pcm_seek_page_lap(File(vf), pos); }
WU_EXPORT int wu_ov_time_seek_lap(void* vf, double pos) { return ov_time_seek_lap(File(vf), pos); }
WU_EXPORT int wu_ov_time_seek_page_lap(void* vf, double pos) { return ov_time_seek_page_lap(File(vf), pos); }

WU_EXPORT ogg_int64_t wu_ov_raw_tell(void* vf) { return ov_raw_tell(File(vf)); }
WU_EXPORT ogg_int64_t wu_ov_pcm_tell(void* vf) { return ov_pcm_tell(File(vf)); }
WU_EXPORT double wu_ov_time_tell(void* vf) { return ov_time_tell(File(vf)); }

WU_EXPORT vorbis_info* wu_ov_info(void* vf, int link) { return ov_info(File(vf), link); }
WU_EXPORT vorbis_comment* wu_ov_comment(void* vf, int link) { return ov_comment(File(vf), link); }

// Hands back pointers into the decoder's own buffers, so the samples must be used or copied before
// the next call on this "vf".
WU_EXPORT long wu_ov_read_float(void* vf, float*** pcm_channels, int samples, int* bitstream)
{
    return ov_read_float(File(vf), pcm_channels, samples, bitstream);
}
WU_EXPORT long wu_ov_read_filter(void* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                                 int* bitstream,
                                 void (*filter)(float** pcm, long channels, long samples, void* filter_param),
                                 void* filter_param)
{
    return ov_read_filter(File(vf), buffer, length, bigendianp, word, sgned, bitstream, filter, filter_param);
}
// Returns bytes, not samples, and often fewer than "length", so callers loop until 0 (end) or a
// negative result. With 16-bit stereo, 4096 bytes are 1024 frames.
WU_EXPORT long wu_ov_read(void* vf, char* buffer, int length, int bigendianp, int word, int sgned, int* bitstream)
{
    return ov_read(File(vf), buffer, length, bigendianp, word, sgned, bitstream);
}

WU_EXPORT int wu_ov_crosslap(void* vf1, void* vf2) { return ov_crosslap(File(vf1), File(vf2)); }
WU_EXPORT int wu_ov_halfrate(void* vf, int flag) { return ov_halfrate(File(vf), flag); }
WU_EXPORT int wu_ov_halfrate_p(void* vf) { return ov_halfrate_p(File(vf)); }
