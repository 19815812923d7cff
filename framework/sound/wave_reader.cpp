/*
 * Finds chunks by sliding a four-byte window over the file until it matches a known id, instead of
 * stepping from chunk to chunk by size. ReadWaveInfoStream runs this loop and hands each match to
 * a helper, which reads on from the current file position and fills its part of WaveInfo. An
 * unsupported format or an overlong data chunk fails the whole read, while a damaged loop chunk
 * does not. Loop chunks are taken in file order, so a later one can replace an earlier loop.
 */
#include "framework/sound/wave_reader.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/debug_output.h"

#define FOURCC_OF(a, b, c, d) ((uint32_t)(a) | ((uint32_t)(b) << 8) | ((uint32_t)(c) << 16) | ((uint32_t)(d) << 24))

static const uint32_t ID_FMT = FOURCC_OF('f', 'm', 't', ' ');
static const uint32_t ID_DATA = FOURCC_OF('d', 'a', 't', 'a');
static const uint32_t ID_CUE = FOURCC_OF('c', 'u', 'e', ' ');
static const uint32_t ID_SMPL = FOURCC_OF('s', 'm', 'p', 'l');
static const uint32_t ID_LIST = FOURCC_OF('L', 'I', 'S', 'T');

#define CUE_POINT_BYTES 24
#define SMPL_HEADER_BYTES 36
#define SMPL_LOOP_BYTES 24

namespace {

// The scan reads the file byte by byte through a window of the last four bytes.
struct WaveScan {
    FILE* pFile;
    long nFileSize;
    uint32_t nWindow;
    bool bEnd;

    bool NextByte()
    {
        int c = fgetc(pFile);
        if (c == EOF) {
            bEnd = true;
            return false;
        }
        // New bytes enter at the top, so after four of them the first is lowest. This matches
        // FOURCC_OF and also makes the window a little-endian number: 10 00 00 00 in hex reads as
        // 16.
        nWindow = (nWindow >> 8) | ((uint32_t)c << 24);
        return true;
    }

    // Pushes the id out of the window and leaves the chunk size there, where ReadFormat and
    // ReadData pick it up. Read and ReadU32 leave the window alone.
    bool NextWord()
    {
        for (int i = 0; i < 4; ++i) {
            if (!NextByte()) {
                return false;
            }
        }
        return true;
    }

    bool Read(void* p, size_t n)
    {
        if (fread(p, 1, n, pFile) != n) {
            bEnd = true;
            return false;
        }
        return true;
    }

    bool ReadU32(uint32_t* pValue)
    {
        uint8_t ab[4];
        if (!Read(ab, 4)) {
            return false;
        }
        *pValue = FOURCC_OF(ab[0], ab[1], ab[2], ab[3]);
        return true;
    }

    long Remaining() const { return nFileSize - ftell(pFile); }

    // A skip past the end of the file simply ends the scan.
    void Skip(uint32_t n)
    {
        if ((long)n >= Remaining()) {
            fseek(pFile, 0, SEEK_END);
            bEnd = true;
            return;
        }
        fseek(pFile, (long)n, SEEK_CUR);
    }
};

// Multiplies unsigned, so large values wrap instead of overflowing a signed type. A loop whose end
// lies before its start comes out negative: 1000 - 5000 gives -8000, a length that
// CWaveStreamSource::GetLoop rejects.
int32_t Doubled(uint32_t n) { return (int32_t)(n * 2u); }

uint16_t ReadU16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) { return FOURCC_OF(p[0], p[1], p[2], p[3]); }

// The start of -1 marks a loop that was ruled out; a file with no loop chunk keeps the initial 0.
// The length is 0 in both cases.
void NoLoop(WaveInfo* pOut)
{
    pOut->nLoopStart = -1;
    pOut->nLoopLength = 0;
}

// False means a format that cannot be played. A chunk of another size, or one cut short, returns
// true and leaves wfx unchanged.
bool ReadFormat(WaveScan& scan, WaveInfo* pOut)
{
    uint32_t nSize = scan.nWindow;
    if (nSize != 16 && nSize != 18 && nSize != 20) {
        return true;
    }
    uint8_t ab[20];
    if (!scan.Read(ab, nSize)) {
        OutputDebugStringA("wave: fmt chunk cut short\n");
        return true;
    }
    WAVEFORMATEX& wfx = pOut->wfx;
    wfx.wFormatTag = ReadU16(ab + 0);
    wfx.nChannels = ReadU16(ab + 2);
    wfx.nSamplesPerSec = ReadU32(ab + 4);
    wfx.nAvgBytesPerSec = ReadU32(ab + 8);
    wfx.nBlockAlign = ReadU16(ab + 12);
    wfx.wBitsPerSample = ReadU16(ab + 14);
    // The 16-byte form has no cbSize field. In the 20-byte form the last two bytes are read but
    // not used.
    wfx.cbSize = (nSize >= 18) ? ReadU16(ab + 16) : 0;
    if (wfx.wFormatTag != 1 || (wfx.nChannels != 1 && wfx.nChannels != 2)) {
        return false;
    }
    switch (wfx.wBitsPerSample) {
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

bool ReadData(WaveScan& scan, WaveInfo* pOut)
{
    int32_t nSize = (int32_t)scan.nWindow;
    // Zero, or a size with its top bit set, is passed over and the scan goes on.
    if (nSize <= 0) {
        return true;
    }
    // A data chunk that claims more than the file holds would play memory as sound.
    if ((long)nSize > scan.Remaining()) {
        OutputDebugStringA("wave: data chunk runs past the end of the file\n");
        return false;
    }
    pOut->nDataSize = nSize;
    // The size field has just been read, so the file position is the first sample byte. It must be
    // taken before Skip moves on to the chunks behind the data.
    pOut->nDataOffset = (uint32_t)ftell(scan.pFile);
    scan.Skip((uint32_t)nSize);
    return true;
}

void ReadCue(WaveScan& scan, WaveInfo* pOut)
{
    // The chunk's size field is not used: writers get it wrong, and the points say how
    // many they are. The count is trusted only as far as the file holds points.
    uint32_t nChunkSize = 0, nPoints = 0;
    if (!scan.ReadU32(&nChunkSize) || !scan.ReadU32(&nPoints)) {
        return;
    }
    // For example, 100 bytes left in the file have room for 4 points of 24 bytes.
    long nFileRoom = scan.Remaining() / CUE_POINT_BYTES;
    if ((long)nPoints > nFileRoom) {
        OutputDebugStringA("wave: cue point count larger than the file holds\n");
        nPoints = (uint32_t)nFileRoom;
    }
    // A loop needs a start and an end, so a single point clears even a loop found earlier.
    if (nPoints < 2) {
        NoLoop(pOut);
        return;
    }
    uint32_t nFirst = 0, nSecond = 0;
    // The first two points in file order become start and end; the rest are read only to move past
    // them. Offsets 1000 and 5000 are stored as start 2000 and length 8000.
    for (uint32_t i = 0; i < nPoints; ++i) {
        uint8_t ab[CUE_POINT_BYTES];
        if (!scan.Read(ab, sizeof(ab))) {
            return;
        }
        uint32_t nOffset = ReadU32(ab + 20);
        if (i == 0) {
            nFirst = nOffset;
        } else if (i == 1) {
            nSecond = nOffset;
        }
    }
    pOut->nLoopStart = Doubled(nFirst);
    pOut->nLoopLength = Doubled(nSecond - nFirst);
}

void ReadSampler(WaveScan& scan, WaveInfo* pOut)
{
    uint32_t nChunkSize = 0;
    if (!scan.ReadU32(&nChunkSize)) {
        return;
    }
    if (nChunkSize < SMPL_HEADER_BYTES) {
        scan.Skip(nChunkSize);
    } else {
        uint8_t abHeader[SMPL_HEADER_BYTES];
        if (!scan.Read(abHeader, sizeof(abHeader))) {
            return;
        }
        uint32_t nLoops = ReadU32(abHeader + 28);
        // A chunk of 60 bytes has room for (60 - 36) / 24 = 1 loop. Limiting nLoops to this also
        // keeps the subtraction in the later Skip from going below zero.
        uint32_t nRoom = (nChunkSize - SMPL_HEADER_BYTES) / SMPL_LOOP_BYTES;
        if (nLoops > nRoom) {
            OutputDebugStringA("wave: smpl loop count larger than its chunk\n");
            nLoops = nRoom;
        }
        if (nLoops != 0) {
            uint32_t nStart = 0, nEnd = 0;
            // Each record overwrites the one before, so the last loop in the chunk is used.
            for (uint32_t i = 0; i < nLoops; ++i) {
                uint8_t ab[SMPL_LOOP_BYTES];
                if (!scan.Read(ab, sizeof(ab))) {
                    return;
                }
                nStart = ReadU32(ab + 8);
                nEnd = ReadU32(ab + 12);
            }
            scan.Skip(nChunkSize - SMPL_HEADER_BYTES - SMPL_LOOP_BYTES * nLoops);
            pOut->nLoopStart = Doubled(nStart);
            pOut->nLoopLength = Doubled(nEnd - nStart);
        }
    }
    // A chunk without loops leaves an earlier cue loop in place; only a zero length is turned into
    // the no-loop mark.
    if (pOut->nLoopLength == 0) {
        NoLoop(pOut);
    }
}

} // namespace

int32_t ReadWaveInfo(const char* szFile, WaveInfo* pOut)
{
    FILE* pFile = fopen(szFile, "rb");
    if (pFile == nullptr) {
        return WAVE_E_OPEN;
    }
    const int32_t nResult = ReadWaveInfoStream(pFile, pOut);
    fclose(pFile);
    return nResult;
}

// A stream that does not start with RIFF leaves pOut untouched, but a format failure can leave it
// partly filled. A file without a data chunk returns 0, which is not an error.
int32_t ReadWaveInfoStream(FILE* pFile, WaveInfo* pOut)
{
    WaveScan scan{pFile, 0, 0, false};
    fseek(pFile, 0, SEEK_END);
    scan.nFileSize = ftell(pFile);
    fseek(pFile, 0, SEEK_SET);

    char abId[4];
    if (fread(abId, 1, 4, pFile) != 4 || memcmp(abId, "RIFF", 4) != 0) {
        return WAVE_E_NOTRIFF;
    }
    // Passes over the RIFF size. The form type after it is not checked; it just runs through the
    // window.
    scan.Skip(4);

    pOut->nDataSize = 0;
    memset(&pOut->wfx, 0, sizeof(pOut->wfx));
    pOut->nLoopStart = 0;
    pOut->nLoopLength = 0;
    pOut->nDataOffset = 0;

    // bEnd is tested first because a helper may have reached the end of the file.
    while (!scan.bEnd && scan.NextByte()) {
        if (scan.nWindow == ID_FMT) {
            if (!scan.NextWord()) {
                break;
            }
            if (!ReadFormat(scan, pOut)) {
                return WAVE_E_FORMAT;
            }
        }
        if (scan.nWindow == ID_DATA) {
            if (!scan.NextWord()) {
                break;
            }
            if (!ReadData(scan, pOut)) {
                return WAVE_E_FORMAT;
            }
        }
        if (scan.nWindow == ID_CUE) {
            ReadCue(scan, pOut);
        }
        if (scan.nWindow == ID_SMPL) {
            ReadSampler(scan, pOut);
        }
        if (scan.nWindow == ID_LIST) {
            uint32_t nSize = 0;
            if (scan.ReadU32(&nSize)) {
                scan.Skip(nSize);
            }
        }
    }
    return pOut->nDataSize;
}
