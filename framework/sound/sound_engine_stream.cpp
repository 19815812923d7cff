/*
 * Runs the looping music streams on the voices that effects also use. CreateStream gets a pool
 * buffer and fills it, StartStream attaches it to a free voice and plays it in a loop, and
 * WriteStream adds data according to the room GetStreamFreeBytes reports. StopStream gives the
 * voice back but keeps the buffer, so the channel can start again; ReleaseStream gives back the
 * buffer and should follow the stop. Each channel keeps its buffer and voice as pool indices, with
 * -1 for none.
 */
#include "framework/sound/sound_device.h"
#include "framework/sound/sound_engine.h"
#include "framework/sound/sound_volume_table.h"
#include "platform/dsound/dsound_format.h"

static bool IsChannel(int32_t nChannel) { return nChannel >= 0 && nChannel < SOUND_STREAM_COUNT; }

// Null when there is no device or the channel has no voice. The channel number itself is not
// checked, so callers do that first.
static CSoundVoice* StreamVoice(int32_t nChannel)
{
    int32_t nVoice = CSoundEngine::aStream[nChannel].nVoice;
    if (CSoundEngine::pDevice == nullptr || nVoice < 0 || nVoice >= SOUND_VOICE_COUNT) {
        return nullptr;
    }
    return CSoundEngine::pDevice->pools.voicePool.At(nVoice);
}

// Only forgets the indices; the device's pools release what they pointed to.
void CSoundEngine::ResetStreams()
{
    for (SoundStreamChannel& stream : aStream) {
        stream.nBuffer = -1;
        stream.nVoice = -1;
        stream.nGroup = 0;
    }
}

// Overwrites the channel's nBuffer, so an earlier buffer has to be released first or its pool
// entry stays taken.
uint32_t CSoundEngine::CreateStream(int32_t nChannel, const StreamFormat* pFormat, const void* pData, uint32_t nSize)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    SoundBufferDesc desc;
    desc.nSize = nSize;
    desc.bStream = 1;
    desc.wfx = DSound_MakePcmFormat((WORD)pFormat->nChannels, (WORD)pFormat->nBits, pFormat->nRate);
    CSoundBufferPool& buffers = pDevice->pools.bufferPool;
    int32_t nBuffer = buffers.Create(desc);
    if (nBuffer < 0) {
        aStream[nChannel].nBuffer = -1;
        return SOUND_E_STREAM;
    }
    aStream[nChannel].nBuffer = nBuffer;
    buffers.At(nBuffer)->Fill(pData, nSize);
    return SOUND_OK;
}

uint32_t CSoundEngine::StartStream(int32_t nChannel, float fVolumeDb)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    SoundStreamChannel& stream = aStream[nChannel];
    CSoundVoicePool& voices = pDevice->pools.voicePool;
    int32_t nVoice = voices.FindFree();
    if (nVoice < 0) {
        stream.nVoice = -1;
        return SOUND_E_STREAM;
    }
    stream.nVoice = nVoice;
    CSoundVoice* pVoice = voices.At(nVoice);
    if (pVoice->Attach(stream.nBuffer) != SOUNDDEV_OK) {
        stream.nVoice = -1;
        return SOUND_E_STREAM;
    }
    SetStreamVolume(nChannel, fVolumeDb);
    // The buffer is refilled while it plays, so the voice has to wrap round instead of stopping at
    // its end.
    pVoice->SetLoop(1);
    if (pVoice->Play() != SOUNDDEV_OK) {
        voices.Release(nVoice);
        stream.nVoice = -1;
        return SOUND_E_STREAM;
    }
    // A stream voice counts toward no limit group, so no effect can take it over.
    aVoiceRecord[nVoice].pSlot = nullptr;
    // A new serial makes any handle from an effect that used this voice stale.
    aVoiceRecord[nVoice].nSerial = nPlaySerial;
    nPlaySerial += 1;
    return SOUND_OK;
}

uint32_t CSoundEngine::StopStream(int32_t nChannel)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    CSoundVoice* pVoice = StreamVoice(nChannel);
    if (pVoice == nullptr) {
        return SOUND_E_CHANNEL;
    }
    if (pVoice->Stop() == SOUNDDEV_E_REFUSED) {
        return SOUND_E_FAIL;
    }
    pVoice->Release();
    // Needs nVoice, so it comes before that index is reset.
    aVoiceRecord[aStream[nChannel].nVoice].nSerial = 0;
    aStream[nChannel].nVoice = -1;
    return SOUND_OK;
}

uint32_t CSoundEngine::ReleaseStream(int32_t nChannel)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    SoundStreamChannel& stream = aStream[nChannel];
    // A channel without a buffer counts as released already, so a second call succeeds.
    if (stream.nBuffer >= 0 && stream.nBuffer < SOUND_BUFFER_POOL_SIZE) {
        if (pDevice->pools.bufferPool.Release(stream.nBuffer) != SOUNDDEV_OK) {
            return SOUND_E_FAIL;
        }
        stream.nBuffer = -1;
    }
    return SOUND_OK;
}

int32_t CSoundEngine::GetStreamFreeBytes(int32_t nChannel)
{
    if (!IsChannel(nChannel)) {
        return (int32_t)SOUND_E_CHANNEL;
    }
    CSoundVoice* pVoice = StreamVoice(nChannel);
    if (pVoice == nullptr) {
        return (int32_t)SOUND_E_CHANNEL;
    }
    return pVoice->GetFreeBytes();
}

uint32_t CSoundEngine::WriteStream(int32_t nChannel, const void* pData, uint32_t nSize)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    CSoundVoice* pVoice = StreamVoice(nChannel);
    if (pVoice == nullptr) {
        return SOUND_E_CHANNEL;
    }
    return (uint32_t)pVoice->Write(pData, nSize);
}

uint32_t CSoundEngine::SetStreamVolume(int32_t nChannel, float fVolumeDb)
{
    if (!IsChannel(nChannel)) {
        return SOUND_E_CHANNEL;
    }
    CSoundVoice* pVoice = StreamVoice(nChannel);
    if (pVoice == nullptr) {
        return SOUND_E_CHANNEL;
    }
    return (uint32_t)pVoice->SetVolume(fVolumeDb);
}

uint32_t CSoundEngine::UpdateStreamVolumes()
{
    for (int32_t c = 0; c < SOUND_STREAM_COUNT; ++c) {
        CSoundVoice* pVoice = StreamVoice(c);
        if (pVoice == nullptr) {
            continue;
        }
        SoundChainResult chain;
        // A chain that cannot be resolved counts as full volume, so music plays on even when its
        // group is disabled. A chain volume of 0.5 gives index 127; values above 1 are held at
        // 255.
        float fVolume = (ResolveGroupChain((int16_t)aStream[c].nGroup, &chain) == SOUND_OK) ? chain.fVolume : 1.0f;
        int32_t nIndex = (int32_t)(fVolume * 255.0f);
        nIndex = nIndex < 0 ? 0 : (nIndex > 255 ? 255 : nIndex);
        pVoice->SetVolume((float)VolumeTableLinear[nIndex] * 0.01f);
        pVoice->SetPitch(0.0f);
    }
    return SOUND_OK;
}
