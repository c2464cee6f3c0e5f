/*
 * Turns a signal into ordinary event loop work: the handler writes the signal's number to a pipe,
 * and a notifier on the read end saves the design, then raises the same signal under its default
 * action. The pipe is opened before the handlers are installed, so they have somewhere to write.
 */
#include "EndingSignals.h"

#include "PreviewWindow.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace EndingSignals {

namespace {

// Told by a signal handler to the event loop.
int signalPipe[2] = {-1, -1};

void noteSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char number = char(signal);
    if (::write(signalPipe[1], &number, 1) != 1) {
        // A full pipe holds a signal already.
    }
    errno = saved;
}

} // namespace

void keepDesign(PreviewWindow &window)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1)
            return;
        window.keepUnsavedDesign();
        (void)std::signal(number, SIG_DFL);
        (void)::raise(number);
    });
    struct sigaction noted{};
    noted.sa_handler = noteSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        (void)::sigaction(signal, &noted, nullptr);
}

} // namespace EndingSignals
