/*
 * Runs job(0) to job(nJobs - 1) on up to eight threads, which draw indices from a shared counter,
 * and returns when all are done.
 */
#include "content/tool/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace content {

void RunParallel(size_t nJobs, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> nNext{0};
    // hardware_concurrency may return 0, hence the minimum of one.
    const size_t nThreads = std::min<size_t>(nJobs, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<std::thread> vecThreads;
    for (size_t t = 0; t < nThreads; ++t) {
        vecThreads.emplace_back([&]() {
            for (size_t i; (i = nNext++) < nJobs;) {
                job(i);
            }
        });
    }
    for (std::thread& thread : vecThreads) {
        thread.join();
    }
}

} // namespace content
