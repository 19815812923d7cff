// Shared pieces of the sound tests: an engine running on the offline output, and small
// sound files written into the temp folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/sound_device.h"
#include "framework/sound/sound_engine.h"
#include "platform/dsound/dsound_output.h"
#include "sound/wave_file_builder.h"

inline std::string SoundTestName(const std::string& strSuffix)
{
    const auto* pInfo = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(pInfo->test_suite_name()) + "_" + pInfo->name() + strSuffix;
}

// A PCM wave file of the given samples (interleaved when stereo).
inline std::string WriteWave(const std::string& strName, uint32_t nChannels, uint32_t nRate,
                             const std::vector<int16_t>& samples)
{
    CWaveFileBuilder file;
    file.Header().Fmt(1, nChannels, nRate, 16).DataChunk(Pcm16(samples));
    return file.Write(SoundTestName(strName));
}

class SoundEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ePrevious = DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
        SoundEngineParams params = {nullptr, nullptr};
        ASSERT_EQ(SOUND_OK, CSoundEngine::Init(params));
    }
    void TearDown() override
    {
        CSoundEngine::Shutdown();
        DSound_SetBackend(ePrevious);
    }

    static CSoundVoice* Voice(int32_t v) { return CSoundEngine::pDevice->pools.voicePool.At(v); }
    static IDirectSoundBuffer* VoiceBuffer(const SoundHandle& h) { return Voice(h.nVoice)->pBuffer; }
    static std::vector<int16_t> Render(DWORD nFrames)
    {
        std::vector<int16_t> out(nFrames * 2);
        DSound_RenderOffline(nFrames, out.data());
        return out;
    }

    DSOUND_BACKEND ePrevious = DSOUND_BACKEND_SDL;
};
