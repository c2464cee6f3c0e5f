#include "ReloadClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <ctime>
#include <utility>

namespace {

// The processor time this thread has taken, in milliseconds: what a reload costs, whatever
// else the machine runs meanwhile.
double processorMs()
{
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

ReloadClock::ReloadClock(std::function<qint64()> sinceFileChange, std::function<void(const QString &)> tell)
    : m_sinceFileChange(std::move(sinceFileChange))
    , m_tell(std::move(tell))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ReloadClock::~ReloadClock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ReloadClock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // One key reaches the application once, then the widgets it is offered to: the first
        // arrival is the key's. It is handled by the time the event loop runs a timer again.
        if (!m_inInput) {
            m_inInput = true;
            m_sinceInput.start();
            m_processorAtInput = processorMs();
            QTimer::singleShot(0, this, [this] { m_inInput = false; });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ReloadClock::reloadBegins()
{
    m_reloading = true;
    // The settle delay as waited: a loaded machine runs its timer late.
    m_settled = m_sinceFileChange();
    m_processorAtChange = processorMs();
}

void ReloadClock::editBegins()
{
    if (!m_designing) {
        if (m_inInput) {
            m_sinceDesignChange = m_sinceInput;
            m_processorAtChange = m_processorAtInput;
        } else {
            m_sinceDesignChange.start();
            m_processorAtChange = processorMs();
        }
        m_editTimed = true;
    }
}

void ReloadClock::editUnchanged()
{
    // What comes next is timed from its own start.
    m_editTimed = false;
}

void ReloadClock::designChanged()
{
    const bool timed = m_editTimed;
    m_editTimed = false;
    if (!m_designing && !timed) {
        m_sinceDesignChange.start();
        m_processorAtChange = processorMs();
    }
    m_designing = true;
}

void ReloadClock::painted()
{
    if (m_designing) {
        m_designing = false;
        m_tell(QStringLiteral("design painted %1 ms after the change, %2 ms of processor time")
                   .arg(m_sinceDesignChange.elapsed())
                   .arg(processorMs() - m_processorAtChange, 0, 'f', 1));
    }
    if (m_reloading) {
        m_reloading = false;
        m_tell(QStringLiteral("reload painted %1 ms after the change, %2 ms of it the settle delay, %3 ms of processor time")
                   .arg(m_sinceFileChange())
                   .arg(m_settled)
                   .arg(processorMs() - m_processorAtChange, 0, 'f', 1));
    }
}
