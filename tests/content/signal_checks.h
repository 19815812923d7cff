// Measurements of 16-bit sample runs that the data tests share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// One channel of interleaved samples.
inline std::vector<int> Channel(const std::vector<int16_t>& vecPcm, int nChannels, int nChannel)
{
    std::vector<int> vec;
    vec.reserve(vecPcm.size() / nChannels);
    for (size_t i = nChannel; i < vecPcm.size(); i += nChannels) {
        vec.push_back(vecPcm[i]);
    }
    return vec;
}

inline int PeakOf(const std::vector<int>& vec, size_t nFrom = 0, size_t nTo = SIZE_MAX)
{
    int nPeak = 0;
    for (size_t i = nFrom; i < std::min(nTo, vec.size()); ++i) {
        nPeak = std::max(nPeak, std::abs(vec[i]));
    }
    return nPeak;
}

inline double MeanOf(const std::vector<int>& vec)
{
    double f = 0;
    for (int n : vec) {
        f += n;
    }
    return vec.empty() ? 0.0 : f / vec.size();
}

inline double RmsOf(const std::vector<int>& vec, size_t nFrom, size_t nTo)
{
    double f = 0;
    nTo = std::min(nTo, vec.size());
    for (size_t i = nFrom; i < nTo; ++i) {
        f += (double)vec[i] * vec[i];
    }
    return nTo > nFrom ? std::sqrt(f / (nTo - nFrom)) : 0.0;
}

// How far a sample lies from the straight line through the two before it: a click or a
// jump in the waveform shows as an outlier of this measure.
inline int Curvature(const std::vector<int>& vec, size_t i) { return std::abs(vec[i] - 2 * vec[i - 1] + vec[i - 2]); }

inline int MaxCurvature(const std::vector<int>& vec, size_t nFrom, size_t nTo)
{
    int nMax = 0;
    for (size_t i = std::max<size_t>(nFrom, 2); i < std::min(nTo, vec.size()); ++i) {
        nMax = std::max(nMax, Curvature(vec, i));
    }
    return nMax;
}

// A 16-frame moving average (first zero near 2.8 kHz at 44.1 kHz) over [nFrom, nTo).
inline std::vector<int> LowPass(const std::vector<int>& vec, size_t nFrom, size_t nTo)
{
    std::vector<int> vecOut;
    for (size_t i = std::max<size_t>(nFrom, 15); i < std::min(nTo, vec.size()); ++i) {
        int nSum = 0;
        for (size_t j = 0; j < 16; ++j) {
            nSum += vec[i - j];
        }
        vecOut.push_back(nSum / 16);
    }
    return vecOut;
}
