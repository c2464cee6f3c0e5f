/*
 * Worker threads draw indexes from one shared counter, run check outside the lock and leave the
 * result in that index's slot under the lock, while the calling thread waits for the slots in
 * order and reports. An empty slot means not done yet, so check has to return a non-null pointer,
 * or the wait does not end.
 */
#include "ParallelChecks.h"

#include "ConfigChecker.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace ParallelChecks {

int threads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, QThread::idealThreadCount());
}

void run(int count, const std::function<std::unique_ptr<ConfigChecker>(int)> &check,
         const std::function<void(const ConfigChecker &)> &report)
{
    std::vector<std::unique_ptr<ConfigChecker>> done(size_t(std::max(count, 0)));
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<int> next{0};
    const auto work = [&] {
        // The atomic step hands out an index once: with count 3 and two threads, 0, 1 and 2 are
        // worked on, and drawing 3 or 4 ends a thread.
        for (int index = next++; index < count; index = next++) {
            std::unique_ptr<ConfigChecker> checker = check(index);
            const std::lock_guard<std::mutex> guard(lock);
            done[size_t(index)] = std::move(checker);
            finished.notify_one();
        }
    };
    std::vector<std::thread> workers;
    const int wanted = std::min(threads(), count);
    workers.reserve(size_t(std::max(wanted, 0)));
    for (int i = 0; i < wanted; ++i)
        workers.emplace_back(work);
    for (int index = 0; index < count; ++index) {
        std::unique_ptr<ConfigChecker> checker;
        {
            std::unique_lock<std::mutex> guard(lock);
            finished.wait(guard, [&] { return done[size_t(index)] != nullptr; });
            checker = std::move(done[size_t(index)]);
        }
        report(*checker);
    }
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace ParallelChecks
