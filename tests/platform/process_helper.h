// Child processes for the tests that need one: a function run in a forked child under
// limits, or a program started in a folder with its standard error read back.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    bool bExited = false;
    int nExitCode = -1;
    int nSignal = 0;
};

inline ChildResult WaitForChild(pid_t nPid)
{
    ChildResult result;
    int nStatus = 0;
    while (waitpid(nPid, &nStatus, 0) < 0) {}
    result.bExited = WIFEXITED(nStatus);
    result.nExitCode = result.bExited ? WEXITSTATUS(nStatus) : -1;
    result.nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
    return result;
}

// fn's result is the child's exit code. nFileSizeLimit >= 0 caps the size of any file the
// child writes, with SIGXFSZ ignored so that the write fails instead of killing it.
inline ChildResult RunInChild(const std::function<int()>& fn, long nFileSizeLimit = -1)
{
    pid_t nPid = fork();
    if (nPid == 0) {
        if (nFileSizeLimit >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {(rlim_t)nFileSizeLimit, (rlim_t)nFileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(fn());
    }
    return WaitForChild(nPid);
}

// fn runs in a forked child until it returns or the caller signals it; the caller waits
// with WaitForChild.
inline pid_t StartInChild(const std::function<int()>& fn)
{
    pid_t nPid = fork();
    if (nPid == 0) {
        _exit(fn());
    }
    return nPid;
}

inline void SleepMicroseconds(long nMicroseconds) { usleep((useconds_t)nMicroseconds); }

// A program started in its own folder, its standard error on a pipe. Environment entries
// are NAME=value, or -NAME to remove one.
class CChildProgram {
public:
    // nFileSizeLimit >= 0 caps the size of any file the program writes, as RunInChild does.
    CChildProgram(const std::string& strProgram, const std::string& strFolder, const std::vector<std::string>& vecEnv,
                  long nFileSizeLimit = -1)
    {
        int anPipe[2];
        if (pipe(anPipe) != 0) {
            return;
        }
        nPid = fork();
        if (nPid == 0) {
            close(anPipe[0]);
            dup2(anPipe[1], 2);
            int nNull = open("/dev/null", O_RDWR);
            dup2(nNull, 0);
            dup2(nNull, 1);
            if (chdir(strFolder.c_str()) != 0) {
                _exit(127);
            }
            for (const std::string& strEnv : vecEnv) {
                if (strEnv[0] == '-') {
                    unsetenv(strEnv.c_str() + 1);
                } else {
                    putenv(const_cast<char*>(strEnv.c_str()));
                }
            }
            if (nFileSizeLimit >= 0) {
                signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit = {(rlim_t)nFileSizeLimit, (rlim_t)nFileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execl(strProgram.c_str(), strProgram.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(anPipe[1]);
        nErr = anPipe[0];
    }
    ~CChildProgram()
    {
        if (nPid > 0 && !bWaited) {
            kill(nPid, SIGKILL);
            WaitForChild(nPid);
        }
        if (nErr >= 0) {
            close(nErr);
        }
    }

    // Reads standard error until strText has appeared or the program closed it.
    bool WaitForText(const std::string& strText)
    {
        char acBuffer[4096];
        while (strErr.find(strText) == std::string::npos) {
            ssize_t nRead = read(nErr, acBuffer, sizeof(acBuffer));
            if (nRead <= 0) {
                return false;
            }
            strErr.append(acBuffer, (size_t)nRead);
        }
        return true;
    }
    void Signal(int nSignal) { kill(nPid, nSignal); }
    ChildResult Wait()
    {
        while (WaitForText("\x01never\x01")) {}
        bWaited = true;
        return WaitForChild(nPid);
    }

    pid_t nPid = -1;
    int nErr = -1;
    bool bWaited = false;
    std::string strErr;
};
