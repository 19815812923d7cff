/*
 * Generates and processes audio one sample at a time, with helpers that level, fade and convert
 * whole buffers. The generators, filters and effects carry state from call to call, so give each
 * signal its own instance and tick it once per sample, in time order. Adsr is the exception: it
 * computes a level directly from the time. Samples stay floating point and may exceed 1 until
 * ToPcm16 clamps them.
 */
#include "content/tool/dsp.h"

#include <algorithm>
#include <cmath>

namespace content {

// Zero would map to itself for ever, which is why the constructor replaces a zero seed.
uint32_t CNoise::NextU32()
{
    // xorshift32
    nState ^= nState << 13;
    nState ^= nState >> 17;
    nState ^= nState << 5;
    return nState;
}

// The top 24 bits fit a float exactly: 0 gives -1, and the largest value stays just below 1.
float CNoise::Next() { return (float)((NextU32() >> 8) * (2.0 / 16777216.0) - 1.0); }

namespace {

// Smooths a jump at the phase wrap. The correction is non-zero only within one step dt of it,
// running from 0 up to 1 before the wrap and from -1 back to 0 after it.
double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

float COscillator::Tick(WAVE nWave, double fFreq, double fDuty)
{
    // Below 0.5, the two correction windows in PolyBlep cannot overlap.
    const double dt = std::min(0.49, fFreq / SAMPLE_RATE);
    const double t = fPhase;
    double fOut = 0.0;
    switch (nWave) {
    case WAVE_SINE:
        fOut = std::sin(2.0 * PI * t);
        break;
    case WAVE_SAW:
        fOut = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case WAVE_TRIANGLE:
        // Its harmonics fall fast enough that aliasing stays inaudible.
        fOut = 1.0 - 4.0 * std::fabs(t - 0.5);
        break;
    case WAVE_PULSE: {
        // Phase measured from the falling edge: at duty 0.25, t = 0.25 gives 1.0, which wraps to 0
        // and centres the second correction there.
        double t2 = t + (1.0 - fDuty);
        if (t2 >= 1.0) {
            t2 -= 1.0;
        }
        // Less the duty cycle's DC, so narrow pulses stay centred.
        fOut = (t < fDuty ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(t2, dt) - (2.0 * fDuty - 1.0);
        break;
    }
    case WAVE_NOISE:
        fOut = 0.0;
        break;
    }
    fPhase += fFreq / SAMPLE_RATE;
    fPhase -= std::floor(fPhase);
    return (float)fOut;
}

void CSvf::Set(double fCutoff, double fQ)
{
    // tan() goes to infinity at half the sample rate, so the cut-off stops at 19845 Hz.
    fCutoff = std::clamp(fCutoff, 10.0, SAMPLE_RATE * 0.45);
    const double g = std::tan(PI * fCutoff / SAMPLE_RATE);
    fK = 1.0 / std::max(0.1, fQ);
    fA1 = 1.0 / (1.0 + g * (g + fK));
    fA2 = g * fA1;
    fA3 = g * fA2;
}

CSvf::Out CSvf::Process(float fIn)
{
    const double v3 = fIn - fIc2;
    const double v1 = fA1 * fIc1 + fA2 * v3;
    const double v2 = fIc2 + fA2 * fIc1 + fA3 * v3;
    // Both states are updated only after v1 and v2 have been computed from the old ones.
    fIc1 = 2.0 * v1 - fIc1;
    fIc2 = 2.0 * v2 - fIc2;
    Out out;
    out.fLow = (float)v2;
    out.fBand = (float)v1;
    out.fHigh = (float)(fIn - fK * v1 - v2);
    return out;
}

double Adsr::Level(double fTime, double fGate) const
{
    // A zero attack or decay fails its comparison, so it is skipped without a division by zero.
    auto held = [this](double t) {
        if (t < fAttack) {
            return t / fAttack;
        }
        t -= fAttack;
        if (t < fDecay) {
            return 1.0 - (1.0 - fSustain) * (t / fDecay);
        }
        return fSustain;
    };
    if (fTime < 0.0) {
        return 0.0;
    }
    if (fTime < fGate) {
        return held(fTime);
    }
    const double fAfter = fTime - fGate;
    if (fAfter >= fRelease) {
        return 0.0;
    }
    const double x = 1.0 - fAfter / fRelease;
    // Release starts from the level reached at the gate's end, even mid-attack. If that was 0.5,
    // halfway through the release gives 0.5 * 0.25 = 0.125.
    return held(fGate) * x * x;
}

CReverb::CReverb(double fRoom, double fDampIn) : fFeedback((float)fRoom), fDamp((float)fDampIn)
{
    static const int COMB[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int PASS[4] = {556, 441, 341, 225};
    // Both sides get the same mono input; these longer right-hand delays are what makes the output
    // stereo.
    const int SPREAD = 23;
    for (int i = 0; i < 8; ++i) {
        aCombL[i].vecBuf.assign(COMB[i], 0.0f);
        aCombR[i].vecBuf.assign(COMB[i] + SPREAD, 0.0f);
    }
    for (int i = 0; i < 4; ++i) {
        aPassL[i].vecBuf.assign(PASS[i], 0.0f);
        aPassR[i].vecBuf.assign(PASS[i] + SPREAD, 0.0f);
    }
}

float CReverb::TickSide(float fIn, Comb* pCombs, AllPass* pPasses)
{
    float fOut = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Comb& c = pCombs[i];
        float fDelayed = c.vecBuf[c.nPos];
        // Low-passes the feedback, so higher frequencies die sooner as fDamp rises.
        c.fStore = fDelayed * (1.0f - fDamp) + c.fStore * fDamp;
        c.vecBuf[c.nPos] = fIn + c.fStore * fFeedback;
        if (++c.nPos == c.vecBuf.size()) {
            c.nPos = 0;
        }
        fOut += fDelayed;
    }
    for (int i = 0; i < 4; ++i) {
        AllPass& a = pPasses[i];
        float fDelayed = a.vecBuf[a.nPos];
        // Must run before fOut is overwritten below, as it is still this stage's input.
        a.vecBuf[a.nPos] = fOut + fDelayed * 0.5f;
        if (++a.nPos == a.vecBuf.size()) {
            a.nPos = 0;
        }
        fOut = fDelayed - fOut;
    }
    return fOut;
}

void CReverb::Tick(float fInL, float fInR, float& fOutL, float& fOutR)
{
    const float fIn = (fInL + fInR) * 0.015f;
    fOutL = TickSide(fIn, aCombL, aPassL);
    fOutR = TickSide(fIn, aCombR, aPassR);
}

// A length of zero becomes one frame, since Tick always reads a slot.
CStereoDelay::CStereoDelay(size_t nFrames, float fFeedbackIn)
    : vecL(std::max<size_t>(1, nFrames), 0.0f), vecR(std::max<size_t>(1, nFrames), 0.0f), nPos(0),
      fFeedback(fFeedbackIn)
{
}

void CStereoDelay::Tick(float fInL, float fInR, float& fOutL, float& fOutR)
{
    // Read the old echoes before overwriting their slots. With feedback 0.5, an impulse of 1 on
    // both inputs returns as 1 left, 0.5 right, then 0.25 left.
    fOutL = vecL[nPos];
    fOutR = vecR[nPos];
    // Crossed feedback bounces the echo between the sides.
    vecL[nPos] = (fInL + fInR) * 0.5f + fOutR * fFeedback;
    vecR[nPos] = fOutL * fFeedback;
    if (++nPos == vecL.size()) {
        nPos = 0;
    }
}

float CDcBlock::Tick(float fIn)
{
    // A constant input decays by 0.05% per sample, while quick changes pass almost untouched.
    float fOut = fIn - fPrevIn + 0.9995f * fPrevOut;
    fPrevIn = fIn;
    fPrevOut = fOut;
    return fOut;
}

double MidiToHz(double fNote) { return 440.0 * std::pow(2.0, (fNote - 69.0) / 12.0); }

double DbToGain(double fDb) { return std::pow(10.0, fDb / 20.0); }

float Peak(const std::vector<float>& vec)
{
    float fPeak = 0.0f;
    for (float f : vec) {
        fPeak = std::max(fPeak, std::fabs(f));
    }
    return fPeak;
}

void Scale(std::vector<float>& vec, float fGain)
{
    for (float& f : vec) {
        f *= fGain;
    }
}

void FadeEdges(std::vector<float>& vec, size_t nIn, size_t nOut)
{
    // In a short buffer the fades may overlap, and their gains then multiply.
    nIn = std::min(nIn, vec.size());
    nOut = std::min(nOut, vec.size());
    for (size_t i = 0; i < nIn; ++i) {
        vec[i] *= (float)(0.5 - 0.5 * std::cos(PI * (double)i / (double)nIn));
    }
    for (size_t i = 0; i < nOut; ++i) {
        // Reaches exactly zero on the last frame.
        vec[vec.size() - 1 - i] *= (float)(0.5 - 0.5 * std::cos(PI * (double)i / (double)nOut));
    }
}

std::vector<int16_t> ToPcm16(const std::vector<float>& vec)
{
    std::vector<int16_t> vecOut(vec.size());
    for (size_t i = 0; i < vec.size(); ++i) {
        // Clamping first keeps the cast in range; full scale is symmetric, -32767 to 32767.
        double f = std::clamp((double)vec[i], -1.0, 1.0) * 32767.0;
        vecOut[i] = (int16_t)std::lround(f);
    }
    return vecOut;
}

} // namespace content
