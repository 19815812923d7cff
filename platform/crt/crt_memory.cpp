/*
 * Reads the peak from getrusage and the current size from /proc/self/statm, converting both to
 * bytes.
 */
#include "platform/crt/crt_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

size_t crt_peak_resident_bytes()
{
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    // Linux reports kilobytes.
    return (size_t)usage.ru_maxrss * 1024;
}

size_t crt_resident_bytes()
{
    long nPages = 0;
    long nResident = 0;
    FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (pFile == nullptr) {
        return 0;
    }
    // The first two numbers are total and resident pages. With 4096-byte pages, 250 resident ones
    // give 1024000 bytes.
    if (std::fscanf(pFile, "%ld %ld", &nPages, &nResident) != 2) {
        nResident = 0;
    }
    std::fclose(pFile);
    return (size_t)nResident * (size_t)sysconf(_SC_PAGESIZE);
}
