// Signal building blocks shared by the effect recipes and the music synthesiser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

const int SAMPLE_RATE = 44100;
const double PI = 3.14159265358979323846;

// Our own generator, so the data set is the same on every machine.
class CNoise {
public:
    explicit CNoise(uint32_t nSeed) : nState(nSeed ? nSeed : 0x9E3779B9u) {}
    float Next(); // -1..1
    uint32_t NextU32();

private:
    uint32_t nState;
};

enum WAVE { WAVE_SINE, WAVE_TRIANGLE, WAVE_SAW, WAVE_PULSE, WAVE_NOISE };

// Band-limited (PolyBLEP) oscillator; fPhase runs 0..1.
class COscillator {
public:
    COscillator() : fPhase(0.0) {}
    void SetPhase(double f) { fPhase = f; }
    float Tick(WAVE nWave, double fFreq, double fDuty = 0.5);

private:
    double fPhase;
};

// Topology-preserving state-variable filter.
class CSvf {
public:
    CSvf() : fIc1(0), fIc2(0), fK(1), fA1(0), fA2(0), fA3(0) {}
    struct Out {
        float fLow, fBand, fHigh;
    };
    // Set once, then Process many samples: the coefficients cost a tan().
    void Set(double fCutoff, double fQ);
    Out Process(float fIn);
    Out Tick(float fIn, double fCutoff, double fQ)
    {
        Set(fCutoff, fQ);
        return Process(fIn);
    }
    float Low(float fIn, double fCutoff, double fQ = 0.707) { return Tick(fIn, fCutoff, fQ).fLow; }
    float Band(float fIn, double fCutoff, double fQ = 0.707) { return Tick(fIn, fCutoff, fQ).fBand; }
    float High(float fIn, double fCutoff, double fQ = 0.707) { return Tick(fIn, fCutoff, fQ).fHigh; }

private:
    double fIc1, fIc2;
    double fK, fA1, fA2, fA3;
};

// Attack-decay-sustain-release, evaluated in closed form at a time since note-on.
struct Adsr {
    double fAttack = 0.005, fDecay = 0.1, fSustain = 0.7, fRelease = 0.1;
    double Level(double fTime, double fGate) const;
    double Length(double fGate) const { return fGate + fRelease; }
};

// Small stereo room: parallel damped combs into series all-passes per side.
class CReverb {
public:
    CReverb(double fRoom, double fDamp);
    void Tick(float fInL, float fInR, float& fOutL, float& fOutR);

private:
    struct Comb {
        std::vector<float> vecBuf;
        size_t nPos = 0;
        float fStore = 0;
    };
    struct AllPass {
        std::vector<float> vecBuf;
        size_t nPos = 0;
    };
    float TickSide(float fIn, Comb* pCombs, AllPass* pPasses);
    Comb aCombL[8], aCombR[8];
    AllPass aPassL[4], aPassR[4];
    float fFeedback, fDamp;
};

// Ping-pong echo.
class CStereoDelay {
public:
    CStereoDelay(size_t nFrames, float fFeedback);
    void Tick(float fInL, float fInR, float& fOutL, float& fOutR);

private:
    std::vector<float> vecL, vecR;
    size_t nPos;
    float fFeedback;
};

// Keeps the waveform centred on zero.
class CDcBlock {
public:
    CDcBlock() : fPrevIn(0), fPrevOut(0) {}
    float Tick(float fIn);

private:
    float fPrevIn, fPrevOut;
};

double MidiToHz(double fNote);
double DbToGain(double fDb);
float Peak(const std::vector<float>& vec);
void Scale(std::vector<float>& vec, float fGain);
// Raised-cosine fade-in over the first and fade-out over the last frames.
void FadeEdges(std::vector<float>& vec, size_t nIn, size_t nOut);
std::vector<int16_t> ToPcm16(const std::vector<float>& vec);

} // namespace content
