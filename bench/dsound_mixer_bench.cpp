// One second of mixed output with a busy scene: 48 one-shot effects at mixed rates and
// pitches, and the four music streams. Goal: well under 5 ms per second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_format.h"
#include "platform/dsound/dsound_kernel.h"
#include "platform/dsound/dsound_output.h"

namespace {

// Renders audio one second at a time through the offline DirectSound backend and times only the
// render call. The voices are duplicates of noise buffers from CreateNoise: effects that play once
// and are rewound before each iteration, and music rings that loop from before the first
// iteration. The mixing path and the backend are chosen before the device is created. Originals
// and duplicates alike go into aAll, to be released ahead of the device.
constexpr DWORD SECOND = DSOUND_MIX_RATE;
constexpr int EFFECT_VOICES = 48;
constexpr int STREAMS = 4;
// One second of 16-bit stereo at 44100 Hz: 44100 * 2 * 2 bytes.
constexpr DWORD STREAM_BYTES = 176400;

// Returns null if the buffer cannot be created; otherwise the caller must release it. The noise is
// seeded with the size, so equal sizes get equal bytes in every run.
IDirectSoundBuffer* CreateNoise(IDirectSound8* pDS, WAVEFORMATEX wfx, DWORD dwBytes, DWORD dwFlags)
{
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = dwFlags;
    desc.dwBufferBytes = dwBytes;
    desc.lpwfxFormat = &wfx;
    IDirectSoundBuffer* pBuffer = nullptr;
    if (FAILED(pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr))) {
        return nullptr;
    }
    LPVOID p1 = nullptr;
    DWORD n1 = 0;
    // A lock from offset 0 over the whole buffer cannot wrap round, so no second region is asked
    // for.
    pBuffer->Lock(0, dwBytes, &p1, &n1, nullptr, nullptr, 0);
    uint32_t n = dwBytes;
    for (DWORD i = 0; i < n1; ++i) {
        n = n * 1664525u + 1013904223u;
        static_cast<BYTE*>(p1)[i] = static_cast<BYTE>(n >> 24);
    }
    pBuffer->Unlock(p1, n1, nullptr, 0);
    return pBuffer;
}

// Argument 1: the AVX2 path where the processor has it; 0: the plain path.
void BM_MixOneSecondBusyScene(benchmark::State& state)
{
    if (state.range(0) == 1 && !DSound_HasWideMixing()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    DSound_SetWideMixing(state.range(0) == 1);
    DSound_SetBackend(DSOUND_BACKEND_OFFLINE);
    IDirectSound8* pDS = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &pDS, nullptr))) {
        state.SkipWithError("no offline device");
        return;
    }
    const DWORD FLAGS =
        DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCDEFER;
    const DWORD aRates[] = {11025, 22050, 32000, 44100, 48000};
    std::vector<IDirectSoundBuffer*> aAll;
    std::vector<IDirectSoundBuffer*> aEffects;
    // The moduli spread the formats: effect 0 is 8-bit stereo at 11025 Hz, effect 1 is 16-bit mono
    // at 22050 Hz.
    for (int i = 0; i < EFFECT_VOICES; ++i) {
        const DWORD nRate = aRates[i % 5];
        const WORD nBits = (i % 7 == 0) ? 8 : 16;
        const WORD nChannels = (i % 3 == 0) ? 2 : 1;
        const WAVEFORMATEX wfx = DSound_MakePcmFormat(nChannels, nBits, nRate);
        // Two seconds of sound, so that every voice plays through the measured second.
        IDirectSoundBuffer* pSound =
            CreateNoise(pDS, wfx, nRate * 2 * wfx.nBlockAlign, FLAGS | (nChannels == 1 ? DSBCAPS_CTRLPAN : 0));
        IDirectSoundBuffer* pVoice = nullptr;
        pDS->DuplicateSoundBuffer(pSound, &pVoice);
        pVoice->SetVolume(-1051);
        // DirectSound refuses SetPan on a buffer made without DSBCAPS_CTRLPAN, so this condition
        // must match the one that chose the flags.
        if (nChannels == 1) {
            pVoice->SetPan((i % 9) * 2000 - 8000);
        }
        // Pitches of a few hundred cents either way, as the engine gives them.
        pVoice->SetFrequency(static_cast<DWORD>(nRate * std::pow(2.0, ((i % 11) - 5) * 50 / 1200.0)));
        aAll.push_back(pSound);
        aAll.push_back(pVoice);
        aEffects.push_back(pVoice);
    }
    for (int i = 0; i < STREAMS; ++i) {
        IDirectSoundBuffer* pRing =
            CreateNoise(pDS, DSound_MakePcmFormat(2, 16, 44100), STREAM_BYTES, FLAGS | DSBCAPS_GETCURRENTPOSITION2);
        IDirectSoundBuffer* pVoice = nullptr;
        pDS->DuplicateSoundBuffer(pRing, &pVoice);
        pVoice->SetVolume(0);
        pVoice->Play(0, 0, DSBPLAY_LOOPING);
        aAll.push_back(pRing);
        aAll.push_back(pVoice);
    }

    std::vector<int16_t> aOut(SECOND * 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (IDirectSoundBuffer* pVoice : aEffects) {
            // The last iteration left the voice partway through its sound; rewinding makes each
            // iteration mix the same stretch.
            pVoice->SetCurrentPosition(0);
            pVoice->Play(0, 0, 0);
        }
        state.ResumeTiming();
        DSound_RenderOffline(SECOND, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
    }
    // A voice that does not loop loses its playing status at its end. The last effect, 100 cents
    // down, uses about 0.94 of its 2 seconds; the highest pitch, 250 cents up, uses about 1.16.
    DWORD dwStatus = 0;
    aEffects.back()->GetStatus(&dwStatus);
    if (!(dwStatus & DSBSTATUS_PLAYING)) {
        state.SkipWithError("an effect voice ended inside the measured second");
    }
    state.counters["voices"] = EFFECT_VOICES + STREAMS;
    for (IDirectSoundBuffer* pBuffer : aAll) {
        pBuffer->Release();
    }
    pDS->Release();
    DSound_SetWideMixing(true);
}

} // namespace

BENCHMARK(BM_MixOneSecondBusyScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
