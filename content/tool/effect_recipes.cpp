// Recipes of the sound effects. Each returns mono samples; RenderEffect levels and fades them.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "content/tool/dsp.h"
#include "content/tool/effect_synth.h"

namespace content {

namespace {

size_t Frames(double fSeconds) { return (size_t)(fSeconds * SAMPLE_RATE); }
double Seconds(size_t i) { return (double)i / SAMPLE_RATE; }

// fLength seconds of fnSample(t), called in time order, so that a recipe's oscillators and
// filters can live in the captures of its lambda.
template <class F>
std::vector<float> Synthesise(double fLength, F fnSample)
{
    std::vector<float> vec(Frames(fLength), 0.0f);
    for (size_t i = 0; i < vec.size(); ++i) {
        vec[i] = (float)fnSample(Seconds(i));
    }
    return vec;
}

// Adds fnSample(t) to every sample, in time order.
template <class F>
void MixIn(std::vector<float>& vec, F fnSample)
{
    for (size_t i = 0; i < vec.size(); ++i) {
        vec[i] += (float)fnSample(Seconds(i));
    }
}

// Fast attack, exponential fall.
double Pluck(double t, double fAttack, double fDecay)
{
    if (t < fAttack) {
        return t / fAttack;
    }
    return std::exp(-(t - fAttack) / fDecay);
}

// Exponential glide from fFrom to fTo over fTime seconds, then held.
double Glide(double t, double fFrom, double fTo, double fTime)
{
    double x = std::min(1.0, t / fTime);
    return fFrom * std::pow(fTo / fFrom, x);
}

// A struck metal bar: a few inharmonic sines, higher ones dying sooner.
float Bell(double t, double fFreq)
{
    static const double RATIO[4] = {1.0, 2.76, 5.40, 8.93};
    static const double AMP[4] = {1.0, 0.45, 0.25, 0.12};
    double f = 0;
    for (int k = 0; k < 4 && fFreq * RATIO[k] < 12000.0; ++k) {
        f += AMP[k] * std::sin(2 * PI * fFreq * RATIO[k] * t) * std::exp(-t * (3.0 + 6.0 * k));
    }
    return (float)f;
}

// Notes played one after another on one tone generator.
struct ToneStep {
    double fStart, fFreq, fLength;
};

std::vector<float> PlaySteps(std::initializer_list<ToneStep> steps, double fTotal, WAVE nWave, double fDuty,
                             double fDecay, double fBellMix)
{
    std::vector<float> vec(Frames(fTotal), 0.0f);
    for (const ToneStep& step : steps) {
        COscillator osc;
        CSvf lp;
        const size_t nStart = Frames(step.fStart);
        const size_t nLen = Frames(step.fLength);
        for (size_t i = 0; i < nLen && nStart + i < vec.size(); ++i) {
            double t = Seconds(i);
            double fEnv = Pluck(t, 0.003, fDecay);
            float fTone = lp.Low(osc.Tick(nWave, step.fFreq, fDuty), 6000.0);
            vec[nStart + i] += (float)((1.0 - fBellMix) * fTone * fEnv + fBellMix * Bell(t, step.fFreq));
        }
    }
    return vec;
}

// Noise through a low-pass whose cut-off falls: the body of every explosion.
std::vector<float> Explosion(double fLength, double fBoomHz, double fDecay, uint32_t nSeed)
{
    CNoise noise(nSeed);
    CSvf lp1, lp2;
    COscillator boom;
    double fCrackle = 0.0;
    return Synthesise(fLength, [&](double t) {
        double fCut = Glide(t, 5000.0, 180.0, fLength * 0.8);
        float fN = noise.Next();
        float fBody = lp2.Low(lp1.Low(fN, fCut, 0.9), fCut * 1.5, 0.7);
        // Sparse bright pops on top of the rumble.
        if ((noise.NextU32() & 1023) < 6 && t < fLength * 0.5) {
            fCrackle = (noise.Next() > 0 ? 1.0 : -1.0) * std::exp(-t * 4.0);
        }
        fCrackle *= 0.93;
        double fBoom = boom.Tick(WAVE_SINE, Glide(t, fBoomHz, fBoomHz * 0.35, 0.4)) * Pluck(t, 0.002, 0.16);
        return fBody * 2.2 * Pluck(t, 0.002, fDecay) + fBoom * 0.9 + fCrackle * 0.25;
    });
}

// Loops: every component repeats a whole number of times over the buffer, so the last
// sample leads straight back into the first.
double SnapToLoop(double fFreq, size_t nFrames)
{
    const double fStep = (double)SAMPLE_RATE / (double)nFrames;
    return std::max(1.0, std::round(fFreq / fStep)) * fStep;
}

// A band-limited saw of sines, phased so that it starts mid-ramp at zero.
void AddSaw(std::vector<float>& vec, double fFreq, int nHarmonics, double fAmp, double fBrightHz)
{
    const size_t N = vec.size();
    fFreq = SnapToLoop(fFreq, N);
    for (int k = 1; k <= nHarmonics; ++k) {
        double fHz = fFreq * k;
        if (fHz > SAMPLE_RATE * 0.45) {
            break;
        }
        double fGain = fAmp / k * (1.0 + 1.5 * std::exp(-std::pow((fHz - fBrightHz) / 900.0, 2.0)));
        double fSign = (k & 1) ? -1.0 : 1.0;
        MixIn(vec, [&](double t) { return fSign * fGain * std::sin(2 * PI * fHz * t); });
    }
}

void AddSine(std::vector<float>& vec, double fFreq, double fAmp)
{
    fFreq = SnapToLoop(fFreq, vec.size());
    MixIn(vec, [&](double t) { return fAmp * std::sin(2 * PI * fFreq * t); });
}

// Multiplies by 1 + fDepth * sin at a whole number of cycles per loop.
void Tremolo(std::vector<float>& vec, int nCycles, double fDepth)
{
    for (size_t i = 0; i < vec.size(); ++i) {
        vec[i] *= (float)(1.0 + fDepth * std::sin(2 * PI * nCycles * (double)i / vec.size()));
    }
}

// Band-passed noise that wraps around the loop: filtered twice round, keeping the
// second pass, and gated by sin^2 so it is silent exactly at the loop point.
void AddLoopNoise(std::vector<float>& vec, double fCentre, double fQ, double fAmp, int nGateCycles, uint32_t nSeed)
{
    const size_t N = vec.size();
    CNoise noise(nSeed);
    std::vector<float> vecNoise(N);
    for (float& f : vecNoise) {
        f = noise.Next();
    }
    CSvf bp;
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (size_t i = 0; i < N; ++i) {
            float f = bp.Band(vecNoise[i], fCentre, fQ);
            if (nPass == 1) {
                double g = std::sin(PI * nGateCycles * (double)i / N);
                vec[i] += (float)(fAmp * f * g * g);
            }
        }
    }
}

// Voice: a buzzing source shaped by three vowel formants.
struct Vowel {
    double f1, f2, f3;
};
const Vowel VOWEL_A = {800, 1200, 2800};
const Vowel VOWEL_O = {480, 820, 2700};
const Vowel VOWEL_U = {330, 700, 2500};

std::vector<float> Voice(double fLength, double (*pfnPitch)(double), Vowel from, Vowel to, double fAttack,
                         double fRelease)
{
    COscillator src;
    CSvf f1, f2, f3, air;
    CNoise noise(77);
    return Synthesise(fLength, [&](double t) {
        double x = t / fLength;
        double fPitch = pfnPitch(t);
        float s = src.Tick(WAVE_SAW, fPitch) * 0.8f;
        float n = noise.Next() * 0.08f;
        double a = from.f1 + (to.f1 - from.f1) * x;
        double b = from.f2 + (to.f2 - from.f2) * x;
        double c = from.f3 + (to.f3 - from.f3) * x;
        const double Q = 7.0;
        float v = (float)((f1.Band(s + n, a, Q) * 1.0 + f2.Band(s + n, b, Q) * 0.55 + f3.Band(s + n, c, Q) * 0.25) / Q);
        v += air.Band(n, 3500.0, 1.0) * 0.05f;
        double fEnv = std::min(1.0, t / fAttack) * std::min(1.0, (fLength - t) / fRelease);
        return v * std::max(0.0, fEnv);
    });
}

// --- the recipes ---------------------------------------------------------------------

std::vector<float> PlayerShot()
{
    COscillator osc;
    CSvf lp;
    CNoise noise(11);
    return Synthesise(0.09, [&](double t) {
        double f = Glide(t, 1900.0, 700.0, 0.07);
        float s = osc.Tick(WAVE_PULSE, f, 0.3) * 0.7f + noise.Next() * 0.15f * (float)std::exp(-t * 80);
        return lp.Low(s, 5000.0) * (float)Pluck(t, 0.002, 0.035);
    });
}

std::vector<float> BombRelease()
{
    CNoise noise(12);
    CSvf bp, lp;
    COscillator sweep, sub;
    return Synthesise(1.1, [&](double t) {
        float fWhoosh = bp.Band(noise.Next(), Glide(t, 300.0, 4000.0, 0.7), 2.0);
        float fRise = lp.Low(sweep.Tick(WAVE_SAW, Glide(t, 110.0, 880.0, 0.8)), 2500.0);
        float fThump = sub.Tick(WAVE_SINE, Glide(t, 90.0, 40.0, 0.3)) * (float)Pluck(t, 0.003, 0.2);
        double fEnv = Pluck(t, 0.02, 0.45);
        return (fWhoosh * 1.6 + fRise * 0.35) * fEnv + fThump * 0.8;
    });
}

std::vector<float> LaserBeamLoop()
{
    std::vector<float> vec(Frames(0.5), 0.0f);
    AddSaw(vec, 146.0, 30, 0.5, 1800.0);
    AddSaw(vec, 148.0, 30, 0.35, 2400.0); // 2 Hz apart: a slow beat, one per loop
    AddSine(vec, 2920.0, 0.08);
    Tremolo(vec, 12, 0.18);
    AddLoopNoise(vec, 5000.0, 1.5, 0.5, 6, 21);
    return vec;
}

std::vector<float> WhineLoop()
{
    std::vector<float> vec(Frames(0.5), 0.0f);
    AddSaw(vec, 392.0, 16, 0.5, 2600.0);
    AddSine(vec, 784.0, 0.15);
    AddSine(vec, 1570.0, 0.08);
    Tremolo(vec, 8, 0.3);
    AddLoopNoise(vec, 7000.0, 2.0, 0.3, 4, 22);
    return vec;
}

std::vector<float> BarrierLoop()
{
    std::vector<float> vec(Frames(1.0), 0.0f);
    AddSine(vec, 220.0, 0.5);
    AddSine(vec, 221.0, 0.3); // phasing once a second
    AddSine(vec, 330.0, 0.3);
    AddSine(vec, 441.0, 0.2);
    AddSine(vec, 660.0, 0.12);
    AddSaw(vec, 110.0, 12, 0.12, 900.0);
    Tremolo(vec, 5, 0.25);
    AddLoopNoise(vec, 3200.0, 4.0, 1.2, 10, 23);
    return vec;
}

std::vector<float> GetLife()
{
    // A rising major arpeggio.
    return PlaySteps({{0.0, 1046.5, 0.3}, {0.06, 1318.5, 0.3}, {0.12, 1568.0, 0.3}, {0.18, 2093.0, 0.45}}, 0.65,
                     WAVE_PULSE, 0.25, 0.12, 0.35);
}

std::vector<float> GetFood()
{
    return PlaySteps({{0.0, 1318.5, 0.08}, {0.05, 1975.5, 0.12}}, 0.18, WAVE_TRIANGLE, 0.5, 0.05, 0.2);
}

std::vector<float> GetItem()
{
    return PlaySteps({{0.0, 2349.3, 0.25}, {0.05, 3136.0, 0.3}, {0.1, 3520.0, 0.25}}, 0.4, WAVE_SINE, 0.5, 0.08, 0.7);
}

std::vector<float> Damage()
{
    CNoise noise(13);
    CSvf lp;
    COscillator osc;
    return Synthesise(0.28, [&](double t) {
        float fN = lp.Low(noise.Next(), Glide(t, 3000.0, 300.0, 0.2));
        float fTone = osc.Tick(WAVE_PULSE, Glide(t, 420.0, 90.0, 0.2), 0.5);
        return (fN * 0.9 + fTone * 0.35) * Pluck(t, 0.002, 0.07);
    });
}

std::vector<float> EnemyDeath() { return Explosion(0.65, 130.0, 0.14, 31); }

std::vector<float> EnemyShot()
{
    COscillator osc;
    return Synthesise(0.07, [&](double t) {
        float s = osc.Tick(WAVE_TRIANGLE, Glide(t, 1100.0, 420.0, 0.06));
        return s * (float)Pluck(t, 0.002, 0.025);
    });
}

std::vector<float> BossFly()
{
    CNoise noise(14);
    CSvf bp, lp;
    COscillator a, b;
    return Synthesise(1.8, [&](double t) {
        double x = t / 1.8;
        double fSwell = std::sin(PI * x);
        float fAir = bp.Band(noise.Next(), 200.0 + 2500.0 * fSwell, 1.5);
        double fHz = 55.0 + 30.0 * x;
        float fEngine = lp.Low(a.Tick(WAVE_SAW, fHz) + b.Tick(WAVE_SAW, fHz * 1.007), 300.0 + 1500.0 * fSwell);
        return (fAir * 1.4 + fEngine * 0.5) * fSwell;
    });
}

std::vector<float> PlayerDeath()
{
    std::vector<float> vec = Explosion(1.4, 90.0, 0.35, 32);
    COscillator osc;
    // A falling tone under the blast: the ship going down.
    MixIn(vec, [&](double t) {
        return osc.Tick(WAVE_PULSE, Glide(t, 880.0, 60.0, 1.0), 0.4) * 0.18 * Pluck(t, 0.005, 0.4);
    });
    return vec;
}

std::vector<float> CursorSelect() { return PlaySteps({{0.0, 1760.0, 0.05}}, 0.06, WAVE_PULSE, 0.5, 0.03, 0.0); }

std::vector<float> CoinChime()
{
    // The classic two-step coin: a short low note, then a long high one.
    return PlaySteps({{0.0, 987.8, 0.08}, {0.075, 1318.5, 0.55}}, 0.7, WAVE_PULSE, 0.5, 0.22, 0.25);
}

std::vector<float> CursorCount() { return PlaySteps({{0.0, 880.0, 0.12}}, 0.14, WAVE_SINE, 0.5, 0.05, 0.4); }

double HurtPitch(double t) { return Glide(t, 340.0, 190.0, 0.22) * (1.0 + 0.03 * std::sin(2 * PI * 30.0 * t)); }

std::vector<float> HurtVoice() { return Voice(0.26, HurtPitch, VOWEL_A, VOWEL_U, 0.01, 0.08); }

double GameOverPitch(double t)
{
    // "oh... no": a held note, then a sigh downwards, with a little vibrato.
    double f = t < 0.45 ? 262.0 : Glide(t - 0.45, 262.0, 165.0, 0.8);
    return f * (1.0 + 0.012 * std::sin(2 * PI * 5.5 * t) * std::min(1.0, t / 0.3));
}

std::vector<float> GameOverVoice()
{
    std::vector<float> vec = Voice(1.5, GameOverPitch, VOWEL_O, VOWEL_U, 0.04, 0.5);
    // Two low bell strokes under it.
    for (size_t i = 0; i < vec.size(); ++i) {
        double t = Seconds(i);
        vec[i] += Bell(t, 196.0) * 0.08f;
        if (t > 0.45) {
            vec[i] += Bell(t - 0.45, 146.8) * 0.08f;
        }
    }
    return vec;
}

} // namespace

const std::vector<EffectRecipe>& EffectRecipes()
{
    static const std::vector<EffectRecipe> RECIPES = {
        {"p_launch_1_01.wav", false, -7.0f, PlayerShot},     {"p_lazer_sp3.wav", false, -1.5f, BombRelease},
        {"p_lazer_manpuku.wav", true, -6.0f, LaserBeamLoop}, {"p_lazer_sp2.wav", true, -6.0f, WhineLoop},
        {"p_lazer_sp1.wav", true, -6.0f, BarrierLoop},       {"p_get_life_01.wav", false, -3.0f, GetLife},
        {"p_get_food.wav", false, -5.0f, GetFood},           {"p_get_item_01.wav", false, -4.0f, GetItem},
        {"p_damage_01.wav", false, -2.0f, Damage},           {"e_death_1_01.wav", false, -2.0f, EnemyDeath},
        {"e_launch_1_01.wav", false, -9.0f, EnemyShot},      {"boss_fly_01.wav", false, -2.0f, BossFly},
        {"p_death_01.wav", false, -1.0f, PlayerDeath},       {"cursor_select_01.wav", false, -6.0f, CursorSelect},
        {"bgm_coin_short.wav", false, -3.0f, CoinChime},     {"cursor_count_01.wav", false, -5.0f, CursorCount},
        {"v_damage.wav", false, -2.0f, HurtVoice},           {"v_gameover.wav", false, -2.0f, GameOverVoice},
    };
    return RECIPES;
}

} // namespace content
