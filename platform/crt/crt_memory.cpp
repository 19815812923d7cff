#include "platform/crt/crt_memory.h"

#include <sys/resource.h>

size_t crt_peak_resident_bytes()
{
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    // Linux reports kilobytes.
    return (size_t)usage.ru_maxrss * 1024;
}
