/*
 * Collects debug text in one mutex-guarded string and, unless echo is off, copies it to stderr.
 * All the functions share the sink that Sink creates on first use, which is also when the
 * environment is read.
 */
#include "platform/win32/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct DebugSink {
    std::mutex mutex;
    std::string strText;
    // VANTOR_DEBUG_QUIET keeps test logs short; the sink still records everything.
    bool bEcho = std::getenv("VANTOR_DEBUG_QUIET") == nullptr;
};

DebugSink& Sink()
{
    static DebugSink sink;
    return sink;
}

} // namespace

void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (lpOutputString == nullptr) {
        return;
    }
    DebugSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    // No line break is added; the callers' pieces join as they come.
    sink.strText += lpOutputString;
    if (sink.bEcho) {
        std::fputs(lpOutputString, stderr);
    }
}

std::string DebugOutput_GetText()
{
    DebugSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.strText;
}

void DebugOutput_Clear()
{
    DebugSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.strText.clear();
}

void DebugOutput_SetEcho(bool bEcho)
{
    DebugSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.bEcho = bEcho;
}
