/*
 * Finds the running program on disk and loads shared objects for it through dlopen, dlsym and
 * dlclose. LoadLibraryA turns a bare name into a file name, tries the program's folder and then
 * leaves the search to the loader. The handle it returns is the dlopen handle recast, which
 * GetProcAddress and FreeLibrary cast back. No path is cached: /proc/self/exe is read again
 * whenever it is needed.
 */
#include "platform/win32/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/win32/debug_output.h"

namespace {

std::string ProgramPath()
{
    char szPath[4096];
    // readlink writes no terminator, so the string below is built from the returned length.
    ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (nLength <= 0) {
        return std::string();
    }
    return std::string(szPath, nLength);
}

// The folder without its last '/': "/opt/game/run" gives "/opt/game". Empty when the path could
// not be read, and LoadLibraryA then skips the folder.
std::string ProgramFolder()
{
    const std::string strPath = ProgramPath();
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos) {
        return std::string();
    }
    return strPath.substr(0, nSlash);
}

// "wuvorbis.dll" -> "libwuvorbis.so"; other names are kept.
std::string SharedObjectName(const std::string& strName)
{
    const size_t nLength = strName.size();
    // The suffix matches in either case and the stem keeps its own: "A.DLL" becomes "libA.so". A
    // bare ".dll" has no stem and is kept.
    if (nLength > 4 && strcasecmp(strName.c_str() + nLength - 4, ".dll") == 0) {
        return "lib" + strName.substr(0, nLength - 4) + ".so";
    }
    return strName;
}

} // namespace

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule != nullptr || lpFilename == nullptr || nSize == 0) {
        return 0;
    }
    const std::string strPath = ProgramPath();
    // With a path of 10 characters and nSize 8, 7 are copied and the terminator lands at index 7.
    // The zero nSize refused above would wrap here.
    const size_t nCopied = strPath.size() < nSize ? strPath.size() : nSize - 1;
    memcpy(lpFilename, strPath.data(), nCopied);
    lpFilename[nCopied] = '\0';
    return (DWORD)nCopied;
}

std::string GetProgramFolderIfNamed(const char* pszProgramPath, const char* pszName)
{
    const char* pszSlash = pszProgramPath != nullptr ? strrchr(pszProgramPath, '/') : nullptr;
    if (pszSlash == nullptr || pszName == nullptr || strcmp(pszSlash + 1, pszName) != 0) {
        return "./";
    }
    // The length counts the slash: 10 of the 13 characters of "/opt/game/run".
    return std::string(pszProgramPath, pszSlash + 1 - pszProgramPath);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr || lpLibFileName[0] == '\0') {
        return nullptr;
    }
    const std::string strName = lpLibFileName;
    void* pHandle = nullptr;
    if (strName.find('/') != std::string::npos) {
        // RTLD_NOW makes an unresolved function fail here and not at its first call.
        pHandle = dlopen(strName.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        const std::string strFile = SharedObjectName(strName);
        const std::string strFolder = ProgramFolder();
        if (!strFolder.empty()) {
            pHandle = dlopen((strFolder + "/" + strFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        // Never the working folder: a library planted beside the data must not be loaded.
        if (pHandle == nullptr) {
            pHandle = dlopen(strFile.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    if (pHandle == nullptr) {
        // For a bare name this is the text of the second attempt; the first one's is gone.
        const char* szError = dlerror();
        OutputDebugStringA(("LoadLibraryA: " + strName + ": " + (szError ? szError : "not found") + "\n").c_str());
    }
    return reinterpret_cast<HMODULE>(pHandle);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (hModule == nullptr || lpProcName == nullptr) {
        return nullptr;
    }
    void* pHandle = reinterpret_cast<void*>(hModule);
    void* pSymbol = dlsym(pHandle, lpProcName);
    if (pSymbol == nullptr) {
        return nullptr;
    }
    // dlsym also searches the module's dependencies; Windows looks only at the module's
    // own exports, and a binding must not find a name its library lacks.
    Dl_info info;
    struct link_map* pMap = nullptr;
    // dladdr names the file that defines the symbol, the link map the file that was loaded. If
    // either lookup fails, the symbol is accepted.
    if (dladdr(pSymbol, &info) != 0 && dlinfo(pHandle, RTLD_DI_LINKMAP, &pMap) == 0 && pMap != nullptr &&
        info.dli_fname != nullptr && strcmp(info.dli_fname, pMap->l_name) != 0) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(pSymbol);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule == nullptr) {
        return FALSE;
    }
    return dlclose(reinterpret_cast<void*>(hLibModule)) == 0 ? TRUE : FALSE;
}
