#include "FolderLock.h"

#include "NativePath.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>
#include <vector>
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
        if (fields.size() < 6 || fields.at(1) != QLatin1String("FLOCK") || fields.at(5) != where)
            continue;
        const QString &pid = fields.at(4);
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        return name.isEmpty() ? QCoreApplication::translate("FolderLock", "process %1").arg(pid)
                              : QCoreApplication::translate("FolderLock", "%1 (process %2)").arg(NativePath::display(name), pid);
    }
    return QString();
}

using FolderKey = std::pair<dev_t, ino_t>;

// The folders whose locks this thread's saves join.
thread_local std::vector<FolderKey> sharedOnThread;

bool keyOf(int folder, FolderKey *key)
{
    struct stat status{};
    if (::fstat(folder, &status) != 0)
        return false;
    *key = {status.st_dev, status.st_ino};
    return true;
}

} // namespace

FolderLock::~FolderLock()
{
    unlock();
}

bool FolderLock::lock(int folder, const QString &folderPath, int waitMs, QString *error, QString *note)
{
    unlock();
    m_busy = false;
    m_holder.clear();
    // An open folder of its own: a lock belongs to one opening of the folder.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        *error = QCoreApplication::translate("FolderLock", "cannot lock %1 for the save: %2").arg(NativePath::display(folderPath), SystemError::text(errno));
        return false;
    }
    FolderKey key;
    if (!sharedOnThread.empty() && keyOf(own, &key)
        && std::find(sharedOnThread.cbegin(), sharedOnThread.cend(), key) != sharedOnThread.cend()) {
        ::close(own);
        return true;
    }
    QElapsedTimer waited;
    waited.start();
    long pauseNs = 2000000;
    while (::flock(own, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EINTR)
            continue;
        if (why != EWOULDBLOCK) {
            ::close(own);
            *note = QCoreApplication::translate("FolderLock", "cannot lock %1 (%2): a save made by another program at the same moment could be lost")
                        .arg(NativePath::display(folderPath), SystemError::text(why));
            return true;
        }
        if (waited.elapsed() >= waitMs) {
            m_busy = true;
            m_holder = holderOf(own);
            ::close(own);
            *error = QCoreApplication::translate("FolderLock", "another save in %1 has not finished after %2 s%3; nothing is saved, try again")
                         .arg(NativePath::display(folderPath))
                         .arg(waitMs / 1000)
                         .arg(m_holder.isEmpty() ? QString() : QCoreApplication::translate("FolderLock", " (%1 holds the lock)").arg(m_holder));
            return false;
        }
        const timespec pause{0, pauseNs};
        ::nanosleep(&pause, nullptr);
        pauseNs = qMin(pauseNs * 2, 50000000L);
    }
    m_folder = own;
    return true;
}

void FolderLock::shareWithThread()
{
    FolderKey key;
    if (m_folder < 0 || m_shared || !keyOf(m_folder, &key))
        return;
    sharedOnThread.push_back(key);
    m_shared = true;
}

void FolderLock::unlock()
{
    if (m_folder < 0)
        return;
    FolderKey key;
    if (m_shared && keyOf(m_folder, &key)) {
        const auto shared = std::find(sharedOnThread.begin(), sharedOnThread.end(), key);
        if (shared != sharedOnThread.end())
            sharedOnThread.erase(shared);
    }
    m_shared = false;
    (void)::flock(m_folder, LOCK_UN);
    ::close(m_folder);
    m_folder = -1;
}
