// Replacing a stored file so that it is either the old file or the whole new one, never
// a part: the bytes go to a new temporary beside the target, which is then renamed over it.
#pragma once

#include <cstddef>

// Writes nSize bytes to a unique "<path>.XXXXXX", flushes it to disk, gives it the old
// file's permission bits (a new file: 0666 less the umask), renames it over pszPath and
// flushes the folder. On failure the temporary is removed, the old file stays, a line on
// the diagnostics output names the file and the reason, and the result is false.
bool crt_replace_file(const char* pszPath, const void* pData, size_t nSize);
