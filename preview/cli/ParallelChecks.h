#pragma once

#include <functional>
#include <memory>

class ConfigChecker;

// Checks many paths at once, on as many threads as the process may run on (its CPU
// affinity: `taskset -c 0,1` gives two), and hands each finished check on in the paths'
// order, so that the output is the same however the threads ran.
namespace ParallelChecks {

// The threads a run uses.
int threads();

// Runs check(0) to check(count - 1) on the threads, and report(checker) on the calling
// thread in index order, each as soon as it and those before it are done. A check is let go
// once it is reported.
void run(int count, const std::function<std::unique_ptr<ConfigChecker>(int)> &check,
         const std::function<void(const ConfigChecker &)> &report);

} // namespace ParallelChecks
