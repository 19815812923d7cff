// Scores: the text form of our music (see content/music/README.md for the notation).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/tool/dsp.h"

namespace content {

const int TICKS_PER_WHOLE = 192; // a quarter note is 48 ticks

enum DRUM { DRUM_KICK, DRUM_SNARE, DRUM_HAT, DRUM_OPEN_HAT, DRUM_CRASH, DRUM_TOM_LOW, DRUM_TOM_HIGH, DRUM_CLAP };

struct Instrument {
    std::string strName;
    bool bDrums = false;
    WAVE nWave = WAVE_PULSE;
    double fDuty = 0.5;
    int nUnison = 1;      // stacked oscillators
    double fDetune = 0.0; // cents between the outermost of them
    double fFm = 0.0;     // index of a sine modulator (sine carriers only)
    double fFmRatio = 1.0;
    Adsr env;
    double fCutoff = 12000.0;  // low-pass, Hz
    double fCutoffEnv = 0.0;   // Hz added at note-on, falling away
    double fFilterDecay = 0.2; // seconds
    double fResonance = 0.707;
    double fVolume = 0.3;
    double fPan = 0.0;       // -1 left .. 1 right
    double fVibDepth = 0.0;  // semitones
    double fVibRate = 5.5;   // Hz
    double fVibDelay = 0.25; // seconds before vibrato sets in
    double fReverb = 0.2;    // send levels
    double fEcho = 0.0;
    int nTranspose = 0; // semitones added to every note
};

struct NoteEvent {
    int64_t nTick;   // from the start of its part of the song
    int64_t nLength; // ticks the note is held
    int nNote;       // MIDI note number, or a DRUM for drum kits
    double fVelocity;
    int nInstrument;
    uint32_t nSeed; // noise seed, so that a repeated loop sounds the same each time
};

struct Score {
    std::string strName;
    double fTempo = 140.0;
    double fEchoBeats = 0.75;
    double fEchoFeedback = 0.3;
    double fRoom = 0.8;
    double fReverbLevel = 1.0;
    bool bLoop = false;
    std::vector<Instrument> vecInstruments;
    std::vector<NoteEvent> vecIntro, vecBody; // the body is the loop of a looping song
    int64_t nIntroTicks = 0, nBodyTicks = 0;
};

// Fills score from the file; on failure strError says where and why.
bool ParseScore(const std::string& strText, const std::string& strFileName, Score& score, std::string& strError);
bool LoadScore(const std::string& strPath, Score& score, std::string& strError);

} // namespace content
