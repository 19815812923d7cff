// Runs independent jobs on the machine's cores; each job writes only its own results.
#pragma once

#include <cstddef>
#include <functional>

namespace content {

void RunParallel(size_t nJobs, const std::function<void(size_t)>& job);

} // namespace content
