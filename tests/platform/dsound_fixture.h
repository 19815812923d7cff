// An offline DirectSound device and small helpers for building and filling buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_format.h"
#include "platform/dsound/dsound_output.h"

// Gives the DirectSound tests an offline device whose output is pulled by hand, with helpers to
// build, fill, play and inspect buffers. SetUp selects the offline backend and opens the device;
// TryCreate, CreateFilled and Duplicate record each buffer they obtain in aBuffers, and TearDown
// releases those before the device. Time moves only when a test calls Render, so cursor and status
// checks are repeatable.
inline WAVEFORMATEX MakeFormat(WORD nChannels, WORD nBits, DWORD nRate)
{
    return DSound_MakePcmFormat(nChannels, nBits, nRate);
}

// A buffer description pointing at *pwfx, which must outlive it.
inline DSBUFFERDESC MakeBufferDesc(WAVEFORMATEX* pwfx, DWORD dwBytes, DWORD dwFlags)
{
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = dwFlags;
    desc.dwBufferBytes = dwBytes;
    desc.lpwfxFormat = pwfx;
    return desc;
}

// The flags the game's engine asks for.
constexpr DWORD GAME_BUFFER_FLAGS =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCDEFER;

class DSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be chosen before the device is created, since creation uses the current
        // choice.
        DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS, nullptr), DS_OK);
        ASSERT_EQ(pDS->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    }
    void TearDown() override
    {
        for (IDirectSoundBuffer* pBuffer : aBuffers) {
            pBuffer->Release();
        }
        // A failed SetUp skips the test body but still runs TearDown, possibly with no device.
        if (pDS != nullptr) {
            pDS->Release();
        }
        DSound_SetBackend(DSOUND_BACKEND_SDL);
    }

    HRESULT TryCreate(const WAVEFORMATEX& wfx, DWORD dwBytes, DWORD dwFlags, IDirectSoundBuffer** ppBuffer)
    {
        // The description needs a non-const format pointer, so it points at a local copy that
        // lives through the call.
        WAVEFORMATEX format = wfx;
        DSBUFFERDESC desc = MakeBufferDesc(&format, dwBytes, dwFlags);
        const HRESULT hr = pDS->CreateSoundBuffer(&desc, ppBuffer, nullptr);
        if (SUCCEEDED(hr)) {
            aBuffers.push_back(*ppBuffer);
        }
        return hr;
    }

    // A buffer holding exactly these bytes, with pan control for mono as the game does.
    IDirectSoundBuffer* CreateFilled(const WAVEFORMATEX& wfx, const void* pData, DWORD dwBytes, DWORD dwExtraFlags = 0)
    {
        DWORD dwFlags = GAME_BUFFER_FLAGS | dwExtraFlags | (wfx.nChannels == 1 ? DSBCAPS_CTRLPAN : 0);
        IDirectSoundBuffer* pBuffer = nullptr;
        // EXPECT is used because gtest's ASSERT macros cannot return from a function with a
        // result; callers may therefore get nullptr.
        EXPECT_EQ(TryCreate(wfx, dwBytes, dwFlags, &pBuffer), DS_OK);
        if (pBuffer == nullptr) {
            return nullptr;
        }
        Write(pBuffer, 0, pData, dwBytes);
        return pBuffer;
    }

    IDirectSoundBuffer* Duplicate(IDirectSoundBuffer* pOriginal)
    {
        IDirectSoundBuffer* pDuplicate = nullptr;
        EXPECT_EQ(pDS->DuplicateSoundBuffer(pOriginal, &pDuplicate), DS_OK);
        if (pDuplicate != nullptr) {
            aBuffers.push_back(pDuplicate);
        }
        return pDuplicate;
    }

    // Writes as the engine's stream refill does: one Lock, up to two parts.
    static void Write(IDirectSoundBuffer* pBuffer, DWORD dwOffset, const void* pData, DWORD dwBytes)
    {
        LPVOID p1 = nullptr;
        LPVOID p2 = nullptr;
        DWORD n1 = 0;
        DWORD n2 = 0;
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(pBuffer->Lock(dwOffset, dwBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        ASSERT_EQ(n1 + n2, dwBytes);
        memcpy(p1, pData, n1);
        if (n2 > 0) {
            // The second part continues the source where the first stopped: with n1 = 2, it copies
            // from byte 2 on.
            memcpy(p2, static_cast<const BYTE*>(pData) + n1, n2);
        }
        ASSERT_EQ(pBuffer->Unlock(p1, n1, p2, n2), DS_OK);
    }

    static std::vector<int16_t> Render(DWORD nFrames)
    {
        // Output is interleaved stereo, so frame i is at 2 * i and 2 * i + 1.
        std::vector<int16_t> aOut(nFrames * 2);
        EXPECT_EQ(DSound_RenderOffline(nFrames, aOut.data()), nFrames);
        return aOut;
    }

    static DWORD PlayCursor(IDirectSoundBuffer* pBuffer)
    {
        // Starts at a value no real cursor has, so an unwritten result stands out.
        DWORD dwPlay = 0xFFFFFFFF;
        EXPECT_EQ(pBuffer->GetCurrentPosition(&dwPlay, nullptr), DS_OK);
        return dwPlay;
    }

    static bool IsPlaying(IDirectSoundBuffer* pBuffer)
    {
        DWORD dwStatus = 0;
        EXPECT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
        return (dwStatus & DSBSTATUS_PLAYING) != 0;
    }

    IDirectSound8* pDS = nullptr;
    // Holds one reference per entry; a test that releases a buffer must erase it here.
    std::vector<IDirectSoundBuffer*> aBuffers;
};
