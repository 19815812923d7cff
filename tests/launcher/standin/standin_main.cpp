// Stands in for the game when the launcher starts it: writes what it was started with,
// its arguments, working folder and the files it inherited, to VantorMain.started in
// that folder.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    char szFolder[4096];
    if (getcwd(szFolder, sizeof(szFolder)) == nullptr) {
        return 2;
    }
    std::string strRecord = "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        strRecord += "argv=" + std::string(argv[i]) + "\n";
    }
    strRecord += "cwd=" + std::string(szFolder) + "\n";
    DIR* pDir = opendir("/proc/self/fd");
    if (pDir != nullptr) {
        const int nOwn = dirfd(pDir);
        for (dirent* pEntry = readdir(pDir); pEntry != nullptr; pEntry = readdir(pDir)) {
            const int nFd = atoi(pEntry->d_name);
            if (pEntry->d_name[0] != '.' && nFd > 2 && nFd != nOwn) {
                strRecord += "fd=" + std::to_string(nFd) + "\n";
            }
        }
        closedir(pDir);
    }
    const std::string strTemporary = "VantorMain.started.part";
    FILE* pFile = fopen(strTemporary.c_str(), "wb");
    if (pFile == nullptr) {
        return 3;
    }
    fputs(strRecord.c_str(), pFile);
    fclose(pFile);
    // Whole or not at all, so that a reader never sees half of it.
    return rename(strTemporary.c_str(), "VantorMain.started") == 0 ? 0 : 4;
}
