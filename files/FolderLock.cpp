#include "FolderLock.h"

#include "NativePath.h"
#include "PathWalk.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Who holds a lock on the lock file, from the kernel's list of locks.
QString holderOf(int lockFile)
{
    struct stat status{};
    if (::fstat(lockFile, &status) != 0)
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

// The locks' folder: one of the writer's own, which only that user (and root) may enter, so
// that no one else can hold a save's lock. The writer is the thread's file-system user: root
// saving with another user's rights locks in that user's folder, where that user's own saves lock.
int lockPlace(QString *why)
{
    const uid_t uid = uid_t(::syscall(SYS_setfsuid, uid_t(-1)));
    // Each place: a folder that must be there already, and the folders made in it. Only
    // places every process of the user finds alike, whatever its environment: two saves
    // that looked in different places would not exclude each other.
    QVector<QPair<QByteArray, QByteArray>> candidates;
    candidates.append({"/run/user/" + QByteArray::number(uid), "bgw-preview-locks"});
    passwd entry{};
    passwd *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found && found->pw_dir[0] == '/')
        candidates.append({QByteArray(found->pw_dir), ".cache/bgw-preview-locks"});
    // A user without a home of its own: a sticky temporary folder still keeps it to the user.
    candidates.append({"/tmp", "bgw-preview-locks-" + QByteArray::number(uid)});
    for (const auto &candidate : qAsConst(candidates)) {
        PathWalk::Options options;
        options.policy = PathWalk::Policy::Private;
        PathWalk::Result base;
        PathWalk::Failure failure;
        if (!PathWalk::walk(candidate.first, options, nullptr, &base, &failure)) {
            *why = failure.text.isEmpty() ? SystemError::text(failure.error) : failure.text;
            continue;
        }
        options.make = true;
        options.from = base.folder;
        PathWalk::Result result;
        const bool made = PathWalk::walk(candidate.second, options, nullptr, &result, &failure);
        ::close(base.folder);
        if (!made) {
            *why = failure.text.isEmpty() ? SystemError::text(failure.error) : failure.text;
            continue;
        }
        struct stat status{};
        if (::fstat(result.folder, &status) == 0 && status.st_uid == uid && (status.st_mode & 077) == 0)
            return result.folder;
        ::close(result.folder);
        *why = QCoreApplication::translate("FolderLock", "%1/%2 is open to other users")
                   .arg(NativePath::display(NativePath::decode(candidate.first)), NativePath::display(NativePath::decode(candidate.second)));
    }
    return -1;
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
    FolderKey key;
    if (!keyOf(folder, &key)) {
        *error = QCoreApplication::translate("FolderLock", "cannot lock %1 for the save: %2").arg(NativePath::display(folderPath), SystemError::text(errno));
        return false;
    }
    if (std::find(sharedOnThread.cbegin(), sharedOnThread.cend(), key) != sharedOnThread.cend())
        return true;
    QString why;
    const int place = lockPlace(&why);
    const auto noLock = [&](const QString &reason) {
        *note = QCoreApplication::translate("FolderLock", "cannot lock %1 (%2): a save made by another program at the same moment could be lost")
                    .arg(NativePath::display(folderPath), reason);
        return true;
    };
    if (place < 0)
        return noLock(QCoreApplication::translate("FolderLock", "no folder of this user's own for the lock: %1").arg(why));
    // One lock file for each folder, named by the folder's device and inode.
    const QByteArray name = QByteArray::number(quint64(key.first), 16) + '-' + QByteArray::number(quint64(key.second), 16) + ".lock";
    QElapsedTimer waited;
    waited.start();
    long pauseNs = 2000000;
    for (;;) {
        const int own = ::openat(place, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (own < 0) {
            const int failed = errno;
            ::close(place);
            return noLock(SystemError::text(failed));
        }
        int refusal = 0;
        while (::flock(own, LOCK_EX | LOCK_NB) != 0) {
            refusal = errno;
            if (refusal == EINTR)
                continue;
            if (refusal != EWOULDBLOCK)
                break;
            if (waited.elapsed() >= waitMs) {
                m_busy = true;
                m_holder = holderOf(own);
                ::close(own);
                ::close(place);
                *error = QCoreApplication::translate("FolderLock", "another save in %1 has not finished after %2 s%3; nothing is saved, try again")
                             .arg(NativePath::display(folderPath))
                             .arg(waitMs / 1000)
                             .arg(m_holder.isEmpty() ? QString() : QCoreApplication::translate("FolderLock", " (%1 holds the lock)").arg(m_holder));
                return false;
            }
            const timespec pause{0, pauseNs};
            ::nanosleep(&pause, nullptr);
            pauseNs = qMin(pauseNs * 2, 50000000L);
            refusal = 0;
        }
        if (refusal != 0) {
            ::close(own);
            ::close(place);
            return noLock(SystemError::text(refusal));
        }
        // Held, but of the name only while the name is still this file: the last holder
        // removes it as it lets go, and a waiter then holds a file no one else will open.
        struct stat held{};
        struct stat named{};
        if (::fstat(own, &held) == 0 && ::fstatat(place, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_place = place;
            m_name = name;
            m_folder = own;
            m_key = key;
            return true;
        }
        ::close(own);
    }
}

QString FolderLock::lockFile() const
{
    return m_folder < 0 ? QString() : QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(m_folder));
}

void FolderLock::shareWithThread()
{
    if (m_folder < 0 || m_shared)
        return;
    sharedOnThread.emplace_back(m_key.first, m_key.second);
    m_shared = true;
}

void FolderLock::unlock()
{
    if (m_folder < 0)
        return;
    if (m_shared) {
        const auto shared = std::find(sharedOnThread.begin(), sharedOnThread.end(), FolderKey(m_key.first, m_key.second));
        if (shared != sharedOnThread.end())
            sharedOnThread.erase(shared);
    }
    m_shared = false;
    // Removed while it is held: no one holds it after this but a waiter, who then sees that
    // its name is gone and makes a new one.
    (void)::unlinkat(m_place, m_name.constData(), 0);
    (void)::flock(m_folder, LOCK_UN);
    ::close(m_folder);
    ::close(m_place);
    m_folder = -1;
    m_place = -1;
}
