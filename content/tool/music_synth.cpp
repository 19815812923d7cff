/*
 * Renders each score to a pair of float channels and stores it as Ogg Vorbis, with a text file of
 * loop points beside a looping song. BuildMusic gives each score its own thread, which loads it,
 * calls RenderScore and passes the result to WriteSong. RenderScore turns ticks into frames
 * through Place, and Render mixes the notes into a Bus before one pass of reverb, echo and DC
 * blocking. Levels are free until the end of RenderScore, where the finished song is scaled to a
 * fixed peak.
 */
#include "content/tool/music_synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "content/tool/file_util.h"
#include "content/tool/ogg_writer.h"

namespace content {

namespace {

const size_t OVERHANG_FRAMES = 8192;
const double CROSSFADE_SECONDS = 0.12;
// Extra time after the last tick of a song that plays once, so that releases, reverb and echo can
// ring out.
const double ONCE_TAIL_SECONDS = 2.5;
const float PEAK_LEVEL = 0.89f; // -1 dBFS
const float OGG_QUALITY = 0.4f;
const int FILTER_BLOCK = 32; // samples between filter-coefficient updates

// Mixing buffers of one render, all of the same length. The two effect sends are mono and taken
// before panning, so an instrument's pan moves only its dry sound.
struct Bus {
    std::vector<float> vecDryL, vecDryR, vecVerb, vecEcho;
    explicit Bus(size_t n) : vecDryL(n, 0.0f), vecDryR(n, 0.0f), vecVerb(n, 0.0f), vecEcho(n, 0.0f) {}
    void Add(size_t i, float f, const Instrument& inst, float fLeft, float fRight)
    {
        vecDryL[i] += f * fLeft;
        vecDryR[i] += f * fRight;
        vecVerb[i] += f * (float)inst.fReverb;
        vecEcho[i] += f * (float)inst.fEcho;
    }
};

// A note on the frame timeline. pEvent points into the score's own vectors, so the score must
// outlive it and those vectors must not change meanwhile.
struct PlacedNote {
    const NoteEvent* pEvent;
    size_t nStart, nGate; // frames
};

// Equal-power panning, scaled so that the centre is unity: pan 0 gives 1.0 on both sides, pan -1
// gives about 1.414 left and 0 right. Values beyond -1..1 are clamped, which lets callers add two
// pans.
void PanGains(double fPan, float& fLeft, float& fRight)
{
    double a = (std::clamp(fPan, -1.0, 1.0) + 1.0) * PI / 4.0;
    fLeft = (float)(std::cos(a) * std::sqrt(2.0));
    fRight = (float)(std::sin(a) * std::sqrt(2.0));
}

// Adds one pitched or noise note to the bus. The voice lasts as long as the envelope asks for the
// given gate, and is cut where the bus ends. nUnison must be 1 to 7, the size of the oscillator
// arrays.
void RenderTone(const Instrument& inst, const PlacedNote& note, Bus& bus)
{
    const NoteEvent& ev = *note.pEvent;
    const double fGate = (double)note.nGate / SAMPLE_RATE;
    const size_t nFrames = (size_t)(inst.env.Length(fGate) * SAMPLE_RATE) + 1;
    const double fBase = MidiToHz(ev.nNote);
    CNoise noise(ev.nSeed | 1);
    COscillator aOsc[7];
    double afDetune[7];
    for (int k = 0; k < inst.nUnison; ++k) {
        // fDetune is the whole spread in cents: 12 with three voices gives -6, 0 and +6. A single
        // voice is handled apart because the division would be by zero.
        double fCents = inst.nUnison == 1 ? 0.0 : inst.fDetune * ((double)k / (inst.nUnison - 1) - 0.5);
        afDetune[k] = std::pow(2.0, fCents / 1200.0);
        if (inst.nUnison > 1) {
            aOsc[k].SetPhase((noise.NextU32() & 0xFFFF) / 65536.0);
        }
    }
    // Detuned voices with random phases add up by power rather than amplitude, so four voices are
    // scaled by 0.5 and not 0.25.
    const float fNorm = 1.0f / std::sqrt((float)inst.nUnison);
    double fCarrier = 0.0, fModulator = 0.0;
    CSvf filter;
    // The filter is skipped when it would be wide open: a high cutoff, no upward sweep and little
    // resonance.
    const bool bFilter = inst.fCutoff < 11000.0 || inst.fCutoffEnv > 0.0 || inst.fResonance > 0.8;
    float fLeft, fRight;
    PanGains(inst.fPan, fLeft, fRight);
    const double fAmp = ev.fVelocity * inst.fVolume;
    for (size_t i = 0; i < nFrames && note.nStart + i < bus.vecDryL.size(); ++i) {
        const double t = (double)i / SAMPLE_RATE;
        double fVib = 0.0;
        if (inst.fVibDepth > 0.0 && t > inst.fVibDelay) {
            // Vibrato depth grows from zero over 0.3 s after the delay, so the pitch doesn't jump
            // when it sets in. The depth is in semitones: 0.5 swings 440 Hz up to about 453 Hz.
            double fRamp = std::min(1.0, (t - inst.fVibDelay) / 0.3);
            fVib = inst.fVibDepth * fRamp * std::sin(2 * PI * inst.fVibRate * t);
        }
        const double fFreq = fVib == 0.0 ? fBase : fBase * std::exp2(fVib / 12.0);
        float s = 0.0f;
        if (inst.nWave == WAVE_NOISE) {
            s = noise.Next();
        } else if (inst.fFm > 0.0) {
            // The modulation index starts at fFm and decays towards 30% of it, so the tone is
            // brightest at its attack.
            double fIndex = inst.fFm * (0.3 + 0.7 * std::exp(-t / inst.fFilterDecay));
            s = (float)std::sin(2 * PI * fCarrier + fIndex * std::sin(2 * PI * fModulator));
            // Phases are summed in cycles from the current frequency, so vibrato bends the pitch
            // without a phase jump. Dropping whole cycles keeps precision on long notes and leaves
            // the sines unchanged.
            fCarrier += fFreq / SAMPLE_RATE;
            fModulator += fFreq * inst.fFmRatio / SAMPLE_RATE;
            fCarrier -= std::floor(fCarrier);
            fModulator -= std::floor(fModulator);
        } else {
            for (int k = 0; k < inst.nUnison; ++k) {
                s += aOsc[k].Tick(inst.nWave, fFreq * afDetune[k], inst.fDuty);
            }
            s *= fNorm;
        }
        if (bFilter) {
            // Frame 0 passes this test too, so the filter has its coefficients before the first
            // sample goes through.
            if (i % FILTER_BLOCK == 0) {
                filter.Set(inst.fCutoff + inst.fCutoffEnv * std::exp(-t / inst.fFilterDecay), inst.fResonance);
            }
            s = filter.Process(s).fLow;
        }
        bus.Add(note.nStart + i, s * (float)(fAmp * inst.env.Level(t, fGate)), inst, fLeft, fRight);
    }
}

// Adds one drum hit to the bus. nNote picks the drum and indexes both tables, so it must be 0 to
// 7. The length comes from the table, and the note's gate has no effect.
void RenderDrum(const Instrument& inst, const PlacedNote& note, Bus& bus)
{
    const NoteEvent& ev = *note.pEvent;
    static const double LENGTH[8] = {0.4, 0.3, 0.09, 0.45, 1.8, 0.45, 0.35, 0.3};
    static const double PAN[8] = {0.0, 0.05, 0.3, 0.3, -0.2, -0.35, 0.35, -0.05};
    const size_t nFrames = (size_t)(LENGTH[ev.nNote] * SAMPLE_RATE);
    CNoise noise(ev.nSeed | 1);
    CSvf f1, f2;
    double fPhase = 0.0;
    float fLeft, fRight;
    PanGains(PAN[ev.nNote] + inst.fPan, fLeft, fRight);
    const double fAmp = ev.fVelocity * inst.fVolume;
    for (size_t i = 0; i < nFrames && note.nStart + i < bus.vecDryL.size(); ++i) {
        const double t = (double)i / SAMPLE_RATE;
        const float n = noise.Next();
        double s = 0.0, fFreq = 0.0;
        switch (ev.nNote) {
        case DRUM_KICK:
            // The pitch drops from 168 Hz towards 48 Hz within a few hundredths of a second, and
            // the short noise burst adds the click.
            fFreq = 48.0 + 120.0 * std::exp(-t / 0.025);
            s = std::sin(2 * PI * fPhase) * std::exp(-t / 0.16) * 1.3 + n * std::exp(-t / 0.002) * 0.3;
            break;
        case DRUM_SNARE:
            fFreq = 190.0;
            s = std::sin(2 * PI * fPhase) * std::exp(-t / 0.04) * 0.55 + f1.High(n, 1800.0) * std::exp(-t / 0.09) * 0.8;
            break;
        case DRUM_HAT:
            // Two high-pass stages in series cut the lows more steeply than one. Each needs its
            // own filter object, since the filters keep state between samples.
            s = f1.High(f2.High(n, 7500.0), 7500.0) * std::exp(-t / 0.018) * 0.5;
            break;
        case DRUM_OPEN_HAT:
            s = f1.High(f2.High(n, 7000.0), 7000.0) * std::exp(-t / 0.11) * 0.45;
            break;
        case DRUM_CRASH:
            s = (f1.High(n, 4500.0) * 0.6 + f2.Band(n, 3000.0, 2.0) * 0.3) * std::exp(-t / 0.5) *
                std::min(1.0, t / 0.002);
            break;
        case DRUM_TOM_LOW:
        case DRUM_TOM_HIGH: {
            double fTop = ev.nNote == DRUM_TOM_LOW ? 95.0 : 150.0;
            // A tom starts at 1.6 times its resting pitch: 152 Hz falling to 95, or 240 falling to
            // 150.
            fFreq = fTop + fTop * 0.6 * std::exp(-t / 0.04);
            s = std::sin(2 * PI * fPhase) * std::exp(-t / 0.15) + n * std::exp(-t / 0.004) * 0.2;
            break;
        }
        case DRUM_CLAP: {
            // Three quick bursts start at 0, 10 and 20 ms, then a fourth at 30 ms decays slowly as
            // the tail.
            double fBursts = t < 0.03 ? std::exp(-std::fmod(t, 0.01) / 0.003) : std::exp(-(t - 0.03) / 0.09);
            s = f1.Band(n, 1300.0, 1.2) * fBursts * 1.5;
            break;
        }
        }
        // Drums that leave fFreq at zero never advance the phase and don't use it.
        fPhase += fFreq / SAMPLE_RATE;
        // Every hit ends at exactly zero.
        double fTail = std::min(1.0, (double)(nFrames - i) / (0.01 * SAMPLE_RATE));
        bus.Add(note.nStart + i, (float)(s * fAmp * fTail), inst, fLeft, fRight);
    }
}

struct Stereo {
    std::vector<float> vecLeft, vecRight;
};

// Mixes placed notes and runs the effects over the whole buffer.
Stereo Render(const Score& score, const std::vector<PlacedNote>& vecNotes, size_t nFrames)
{
    Bus bus(nFrames);
    for (const PlacedNote& note : vecNotes) {
        const Instrument& inst = score.vecInstruments[note.pEvent->nInstrument];
        if (inst.bDrums) {
            RenderDrum(inst, note, bus);
        } else {
            RenderTone(inst, note, bus);
        }
    }
    Stereo out;
    out.vecLeft.resize(nFrames);
    out.vecRight.resize(nFrames);
    CReverb reverb(score.fRoom, 0.3);
    // Echo time follows the tempo: 0.75 beats at 120 beats a minute is 0.375 s.
    const size_t nEchoFrames = (size_t)(score.fEchoBeats * 60.0 / score.fTempo * SAMPLE_RATE);
    CStereoDelay echo(nEchoFrames, (float)score.fEchoFeedback);
    CDcBlock dcLeft, dcRight;
    // The effects keep their state through the whole buffer, so tails run on across notes and stop
    // only at its end.
    for (size_t i = 0; i < nFrames; ++i) {
        float fVerbL, fVerbR, fEchoL, fEchoR;
        reverb.Tick(bus.vecVerb[i], bus.vecVerb[i], fVerbL, fVerbR);
        echo.Tick(bus.vecEcho[i], bus.vecEcho[i], fEchoL, fEchoR);
        const float fWet = (float)score.fReverbLevel;
        out.vecLeft[i] = dcLeft.Tick(bus.vecDryL[i] + fVerbL * fWet + fEchoL * 0.6f);
        out.vecRight[i] = dcRight.Tick(bus.vecDryR[i] + fVerbR * fWet + fEchoR * 0.6f);
    }
    return out;
}

// Appends the events to vecOut, shifted by nOffset frames. Start and end are each rounded from
// absolute ticks, so errors don't build up and adjoining notes meet exactly. At 459.375 frames per
// tick, a note from tick 1 to 2 covers frames 459 to 919, where the next one starts.
void Place(const std::vector<NoteEvent>& vecEvents, double fFramesPerTick, size_t nOffset,
           std::vector<PlacedNote>& vecOut)
{
    for (const NoteEvent& ev : vecEvents) {
        PlacedNote note;
        note.pEvent = &ev;
        note.nStart = nOffset + (size_t)std::llround((double)ev.nTick * fFramesPerTick);
        size_t nEnd = nOffset + (size_t)std::llround((double)(ev.nTick + ev.nLength) * fFramesPerTick);
        // A note too short to span a frame still gets a gate of one.
        note.nGate = std::max<size_t>(1, nEnd - note.nStart);
        vecOut.push_back(note);
    }
}

} // namespace

RenderedSong RenderScore(const Score& score)
{
    // A beat has 48 ticks, so at tempo 120 a tick lasts 1/96 s.
    const double fFramesPerTick = SAMPLE_RATE * 60.0 / (score.fTempo * 48.0);
    RenderedSong song;
    song.bLoop = score.bLoop;
    const size_t nIntro = (size_t)std::llround(score.nIntroTicks * fFramesPerTick);
    const size_t nBody = (size_t)std::llround(score.nBodyTicks * fFramesPerTick);
    std::vector<PlacedNote> vecIntro;
    Place(score.vecIntro, fFramesPerTick, 0, vecIntro);

    // Played once, intro and body share one timeline and one render, so the intro's tails ring
    // into the body.
    if (!score.bLoop) {
        std::vector<PlacedNote> vecNotes = vecIntro;
        Place(score.vecBody, fFramesPerTick, nIntro, vecNotes);
        Stereo all = Render(score, vecNotes, nIntro + nBody + (size_t)(ONCE_TAIL_SECONDS * SAMPLE_RATE));
        song.vecLeft = std::move(all.vecLeft);
        song.vecRight = std::move(all.vecRight);
        FadeEdges(song.vecLeft, 64, SAMPLE_RATE / 2);
        FadeEdges(song.vecRight, 64, SAMPLE_RATE / 2);
    } else {
        // Two passes of the body; the second one has every tail of the first in it,
        // which is what follows the loop end when it wraps.
        std::vector<PlacedNote> vecTwice;
        Place(score.vecBody, fFramesPerTick, 0, vecTwice);
        Place(score.vecBody, fFramesPerTick, nBody, vecTwice);
        Stereo loop = Render(score, vecTwice, nBody * 2);
        Stereo intro = Render(score, vecIntro, nIntro);
        // Without an intro this is zero and the cross-fade loop, which divides by it, doesn't run.
        const size_t nFade = std::min(nIntro, (size_t)(CROSSFADE_SECONDS * SAMPLE_RATE));
        for (size_t j = 0; j < nFade; ++j) {
            // The weight reaches exactly 1 on the last frame; four frames would get 0.146, 0.5,
            // 0.854 and 1. The intro thus ends on the very sample that ends the loop body, and the
            // body follows it just as it does after a wrap.
            float w = (float)(0.5 - 0.5 * std::cos(PI * (double)(j + 1) / (double)nFade));
            size_t nAt = nIntro - nFade + j, nFrom = nBody * 2 - nFade + j;
            intro.vecLeft[nAt] = intro.vecLeft[nAt] * (1.0f - w) + loop.vecLeft[nFrom] * w;
            intro.vecRight[nAt] = intro.vecRight[nAt] * (1.0f - w) + loop.vecRight[nFrom] * w;
        }
        // Only the start is faded here. A fade at the end would break the join just made.
        FadeEdges(intro.vecLeft, 64, 0);
        FadeEdges(intro.vecRight, 64, 0);
        song.vecLeft = intro.vecLeft;
        song.vecRight = intro.vecRight;
        // Only the second pass is kept, since the first lacks the tails of a pass before it.
        song.vecLeft.insert(song.vecLeft.end(), loop.vecLeft.begin() + nBody, loop.vecLeft.end());
        song.vecRight.insert(song.vecRight.end(), loop.vecRight.begin() + nBody, loop.vecRight.end());
        // The overhang repeats the start of the kept pass, so frame nLoopEnd + k equals frame
        // nLoopStart + k. It can't be longer than the body.
        const size_t nOver = std::min(OVERHANG_FRAMES, nBody);
        song.vecLeft.insert(song.vecLeft.end(), loop.vecLeft.begin() + nBody, loop.vecLeft.begin() + nBody + nOver);
        song.vecRight.insert(song.vecRight.end(), loop.vecRight.begin() + nBody, loop.vecRight.begin() + nBody + nOver);
        song.nLoopStart = nIntro;
        song.nLoopEnd = nIntro + nBody;
    }
    // One gain from the louder channel serves both, which keeps the stereo balance and the loop
    // joins intact. A silent song is left alone to avoid dividing by zero.
    const float fPeak = std::max(Peak(song.vecLeft), Peak(song.vecRight));
    if (fPeak > 0.0f) {
        Scale(song.vecLeft, PEAK_LEVEL / fPeak);
        Scale(song.vecRight, PEAK_LEVEL / fPeak);
    }
    return song;
}

bool WriteSong(const RenderedSong& song, const std::string& strOggFile)
{
    if (!WriteOggStereo(strOggFile, SAMPLE_RATE, song.vecLeft, song.vecRight, OGG_QUALITY)) {
        return false;
    }
    const std::string strInfo = strOggFile + ".info";
    if (!song.bLoop) {
        std::error_code ec;
        std::filesystem::remove(strInfo, ec); // a stale loop file would make a sting repeat
        return true;
    }
    return WriteFileText(strInfo, std::to_string(song.nLoopStart) + " " + std::to_string(song.nLoopEnd) + "\n");
}

bool BuildMusic(const std::string& strDataDir, const std::string& strMusicDir)
{
    std::vector<std::filesystem::path> vecScores;
    std::error_code ec;
    // If the folder can't be opened, ec is set and the loop body never runs; the check below then
    // reports it.
    for (const auto& entry : std::filesystem::directory_iterator(strMusicDir, ec)) {
        if (entry.path().extension() == ".txt") {
            vecScores.push_back(entry.path());
        }
    }
    if (ec) {
        std::fprintf(stderr, "content: cannot read the scores in %s\n", strMusicDir.c_str());
        return false;
    }
    std::atomic<bool> bOk(true);
    std::vector<std::thread> vecThreads;
    for (const std::filesystem::path& path : vecScores) {
        // The flag and the folder name are captured by reference, which holds because every thread
        // is joined before the function returns. A score that fails clears the flag and leaves the
        // others running.
        vecThreads.emplace_back([&bOk, &strDataDir, path]() {
            Score score;
            std::string strError;
            if (!LoadScore(path.string(), score, strError)) {
                std::fprintf(stderr, "content: %s\n", strError.c_str());
                bOk = false;
                return;
            }
            RenderedSong song = RenderScore(score);
            const double fSeconds = (double)song.vecLeft.size() / SAMPLE_RATE;
            // The length measured is that of the whole file, with intro and overhang. A loop
            // outside the range gets a warning but is still written.
            if (score.bLoop && (fSeconds < 40.0 || fSeconds > 90.0)) {
                std::fprintf(stderr, "content: warning: %s runs %.1f s; loops should run 40 to 90 s\n",
                             path.filename().c_str(), fSeconds);
            }
            if (!WriteSong(song, strDataDir + "/sound/" + path.stem().string() + ".ogg")) {
                bOk = false;
            }
        });
    }
    for (std::thread& t : vecThreads) {
        t.join();
    }
    return bOk;
}

} // namespace content
