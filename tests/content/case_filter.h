// Picks the looping entries of a table of data-file cases.
#pragma once

#include <cstddef>
#include <vector>

template <class CASE, size_t N>
std::vector<CASE> LoopingCases(const CASE (&aCases)[N])
{
    std::vector<CASE> vec;
    for (const CASE& c : aCases) {
        if (c.bLoop) {
            vec.push_back(c);
        }
    }
    return vec;
}
