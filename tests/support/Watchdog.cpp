#include "Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(std::string what, int seconds)
    : m_thread([this, what = std::move(what), seconds] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_left; })) {
            // Nothing is left to do with a failed write: the exit status fails the test anyway.
            (void)std::fprintf(stderr, "FAIL! still %s after %d s: it hangs\n", what.c_str(), seconds);
            (void)std::fflush(stderr);
            std::_Exit(3);
        }
    })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_left = true;
    }
    m_done.notify_one();
    m_thread.join();
}
