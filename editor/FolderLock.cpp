/*
 * Takes an exclusive flock on a folder by polling without blocking, up to a time limit, and keeps
 * the locked descriptor until it is released. A wait that runs out looks the holder up in the
 * kernel's list to name it in the error. The descriptor is stored only once the lock is held, so
 * release and destruction do nothing after a failed attempt.
 */
#include "FolderLock.h"

#include "NativePath.h"
#include "SaveTarget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Who holds a lock on the folder, from the kernel's list of locks.
QString holderOf(int folder)
{
    struct stat status{};
    if (::fstat(folder, &status) != 0)
        return QString();
    // Built to equal the list's sixth field: major 8, minor 1 and inode 5678 give "08:01:5678",
    // the device in hex and the inode in decimal.
    const QString where = QStringLiteral("%1:%2:%3")
                              .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(status.st_ino);
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&locks);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // A waiter's line has "->" as its second field, so only a holder matches.
        if (fields.size() < 6 || fields.at(1) != QLatin1String("FLOCK") || fields.at(5) != where)
            continue;
        const QString &pid = fields.at(4);
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        return name.isEmpty() ? QStringLiteral("process %1").arg(pid)
                              : QStringLiteral("%1 (process %2)").arg(NativePath::display(name), pid);
    }
    return QString();
}

} // namespace

FolderLock::~FolderLock()
{
    unlock();
}

bool FolderLock::lock(int folder, const QString &folderPath, int waitMs, QString *error, QString *note)
{
    // A lock still held here would conflict with the new opening, and the wait would be for
    // itself.
    unlock();
    // An open folder of its own: a lock belongs to one opening of the folder.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        *error = QStringLiteral("cannot lock %1 for the save: %2").arg(NativePath::display(folderPath), SystemError::text(errno));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    long pauseNs = 2000000;
    while (::flock(own, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close() may overwrite errno.
        const int why = errno;
        if (why == EINTR)
            continue;
        if (why != EWOULDBLOCK) {
            ::close(own);
            *note = QStringLiteral("cannot lock %1 (%2): a save made by another program at the same moment could be lost")
                        .arg(NativePath::display(folderPath), SystemError::text(why));
            // True without a lock: m_folder stays -1, and only note tells the caller.
            return true;
        }
        // Tested after an attempt, so a waitMs of 0 still tries once.
        if (waited.elapsed() >= waitMs) {
            const QString holder = holderOf(own);
            ::close(own);
            *error = QStringLiteral("another save in %1 has not finished after %2 s%3; nothing is saved, try again")
                         .arg(NativePath::display(folderPath))
                         .arg(waitMs / 1000)
                         .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1 holds the lock)").arg(holder));
            return false;
        }
        const timespec pause{0, pauseNs};
        ::nanosleep(&pause, nullptr);
        // The pauses run 2, 4, 8, 16, 32, then 50 ms.
        pauseNs = qMin(pauseNs * 2, 50000000L);
    }
    m_folder = own;
    return true;
}

void FolderLock::unlock()
{
    if (m_folder < 0)
        return;
    (void)::flock(m_folder, LOCK_UN);
    ::close(m_folder);
    m_folder = -1;
}
