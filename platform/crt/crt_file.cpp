/*
 * Replaces a file through a temporary one, keeping the first step that failed and its errno until
 * cleanup is done. All failures end in Fail, which reports them and supplies the false result.
 */
#include "platform/crt/crt_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/debug_output.h"

namespace {

bool Fail(const std::string& strPath, const char* pszStep, int nError)
{
    OutputDebugStringA(("cannot write " + strPath + ": " + pszStep + ": " + strerror(nError) + "\n").c_str());
    return false;
}

mode_t NewFileMode()
{
    // umask can only be read by setting it, so it is cleared and put straight back. A mask of 022
    // gives 0644.
    mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

bool WriteAll(int nFd, const unsigned char* pData, size_t nSize)
{
    while (nSize > 0) {
        ssize_t nWritten = write(nFd, pData, nSize);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so EIO stands in to give the report a reason.
        if (nWritten <= 0) {
            if (nWritten == 0) {
                errno = EIO;
            }
            return false;
        }
        // write may take only part: after 60 of 100 bytes, the loop goes on with the last 40.
        pData += nWritten;
        nSize -= (size_t)nWritten;
    }
    return true;
}

void SyncFolder(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    // The slash is kept so that "/a" gives "/" and not an empty name. A bare file name means the
    // current folder.
    const std::string strFolder = nSlash == std::string::npos ? "." : strPath.substr(0, nSlash + 1);
    int nFd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY);
    if (nFd >= 0) {
        fsync(nFd);
        close(nFd);
    }
}

} // namespace

bool crt_replace_file(const char* pszPath, const void* pData, size_t nSize)
{
    const std::string strPath = pszPath != nullptr ? pszPath : "";
    if (strPath.empty()) {
        return Fail(strPath, "no name", EINVAL);
    }
    std::string strTemp = strPath + ".XXXXXX";
    // mkstemp fills in the X characters in place, so strTemp holds the real name afterwards.
    int nFd = mkstemp(strTemp.data());
    if (nFd < 0) {
        return Fail(strPath, "creating the temporary file", errno);
    }
    struct stat old;
    const mode_t nMode = stat(strPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    const char* pszStep = nullptr;
    if (!WriteAll(nFd, static_cast<const unsigned char*>(pData), nSize)) {
        pszStep = "writing";
    } else if (fchmod(nFd, nMode) != 0) {
        pszStep = "setting its mode";
    } else if (fsync(nFd) != 0) {
        pszStep = "flushing";
    }
    // close can overwrite errno, so the earlier error is saved first. A close failure counts only
    // if no step failed before it.
    int nError = errno;
    if (close(nFd) != 0 && pszStep == nullptr) {
        pszStep = "closing";
        nError = errno;
    }
    if (pszStep == nullptr && rename(strTemp.c_str(), strPath.c_str()) != 0) {
        pszStep = "replacing the old file";
        nError = errno;
    }
    if (pszStep != nullptr) {
        unlink(strTemp.c_str());
        return Fail(strPath, pszStep, nError);
    }
    // The new file is already in place, so a failed folder flush does not change the result.
    SyncFolder(strPath);
    return true;
}
