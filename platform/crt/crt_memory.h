// What the system reports of the process's memory, for benchmarks and checks.
#pragma once

#include <cstddef>

// The largest resident set the process has had so far, in bytes.
size_t crt_peak_resident_bytes();
// The resident set now, in bytes; 0 when the system does not say.
size_t crt_resident_bytes();
