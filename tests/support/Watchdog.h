#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message if it is still inside the guarded scope after the
// given time: a read that blocks for good or never ends fails the test instead of hanging it.
// The bound is for a loaded machine only; the scope normally leaves it in milliseconds.
class Watchdog
{
public:
    Watchdog(std::string what, int seconds);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_left = false;
    std::thread m_thread;
};
