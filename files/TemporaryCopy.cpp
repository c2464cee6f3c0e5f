#include "TemporaryCopy.h"

#include "NativePath.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// ".NAME.~bgw-saving-XXXXXX": hidden, and marked as this program's, so that no author's
// file has such a name. A long NAME is cut so that the whole stays within a name's limit.
constexpr char marker[] = ".~bgw-saving-";
constexpr int randomLength = 6;
constexpr int longestName = 200;

QByteArray copyPrefix(const QByteArray &name)
{
    return '.' + name.left(longestName) + QByteArray(marker);
}

QString userName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group *entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// 0 when all of bytes are written (and, durable, on the disk), else errno.
int writeAll(int fd, const QByteArray &bytes, bool durable)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(left, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= written;
    }
    if (!durable)
        return 0;
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

TemporaryCopy::TemporaryCopy(const SaveTarget &target, bool durable)
    : m_target(target)
    , m_durable(durable)
{
}

TemporaryCopy::~TemporaryCopy()
{
    discard();
}

bool TemporaryCopy::isCopyName(const QByteArray &candidate, const QByteArray &name)
{
    const QByteArray prefix = copyPrefix(name);
    if (candidate.size() != prefix.size() + randomLength || !candidate.startsWith(prefix))
        return false;
    for (int i = prefix.size(); i < candidate.size(); ++i) {
        const char c = candidate.at(i);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool TemporaryCopy::write(const QByteArray &bytes, const struct stat *like, int mode, QString *error)
{
    discard();
    const QString shown = NativePath::display(m_target.path());
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const mode_t createMode = like || mode >= 0 ? S_IRUSR | S_IWUSR : 0666;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        m_name = copyPrefix(m_target.name());
        for (int i = 0; i < randomLength; ++i)
            m_name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        fd = ::openat(m_target.folder(), m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int why = errno;
        *error = why == EACCES || why == EROFS || why == EPERM
            ? QCoreApplication::translate("TemporaryCopy", "cannot write %1: the folder %2 is read-only for this user")
                  .arg(shown, NativePath::display(m_target.folderPath()))
            : QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(shown, SystemError::text(why));
        return false;
    }
    m_made = true;
    int why = writeAll(fd, bytes, m_durable);
    struct stat made{};
    if (why == 0 && ::fstat(fd, &made) != 0)
        why = errno;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    const bool giveAway = like && (made.st_uid != like->st_uid || made.st_gid != like->st_gid);
    if (why == 0 && giveAway) {
        // The file keeps its owner and group: a host that runs as another user must still
        // read it. Giving a file away, and setting the mode of a file given away, takes this
        // process's own rights; the descriptor names the copy, so they reach nothing else.
        m_target.rights().suspend();
        const bool given = ::fchown(fd, like->st_uid, like->st_gid) == 0;
        const int chownError = errno;
        const bool moded = given && ::fchmod(fd, mode >= 0 ? mode_t(mode) : like->st_mode & 07777) == 0;
        const int chmodError = errno;
        QString resumeError;
        const bool resumed = m_target.rights().resume(&resumeError);
        if (!given || !resumed) {
            ::close(fd);
            *error = !resumed ? resumeError
                              : QCoreApplication::translate("TemporaryCopy", "cannot keep %1's owner %2 and group %3 (%4); it is not saved")
                                    .arg(shown, userName(like->st_uid), groupName(like->st_gid), SystemError::text(chownError));
            discard();
            return false;
        }
        if (!moded)
            why = chmodError;
    } else if (why == 0 && (like || mode >= 0) && ::fchmod(fd, mode >= 0 ? mode_t(mode) : like->st_mode & 07777) != 0) {
        why = errno;
    }
    if (why == 0 && m_durable && ::fsync(fd) != 0)
        why = errno;
    if (why != 0) {
        ::close(fd);
        *error = QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(shown, SystemError::text(why));
        discard();
        return false;
    }
    // Kept open until the copy is renamed or removed: while it is, no other file can be given
    // its inode number, which the checks around the rename compare.
    m_fd = fd;
    return true;
}

bool TemporaryCopy::holds(const QByteArray &name) const
{
    struct stat status{};
    return ::fstatat(m_target.folder(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_dev == m_device
        && status.st_ino == m_inode;
}

QString TemporaryCopy::swappedText() const
{
    return QCoreApplication::translate("TemporaryCopy", "cannot write %1: another file was put in place of the new copy in %2 as it was saved; the save "
                          "is not done")
        .arg(NativePath::display(m_target.path()), NativePath::display(m_target.folderPath()));
}

bool TemporaryCopy::replace(QString *error)
{
    // The copy's name is looked at just before and the file's just after the rename: whoever
    // may write in the folder could rename a file of their own over the copy meanwhile.
    if (!holds(m_name)) {
        *error = swappedText();
        m_made = false;
        return false;
    }
    if (::renameat(m_target.folder(), m_name.constData(), m_target.folder(), m_target.name().constData()) != 0) {
        *error = QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(NativePath::display(m_target.path()), SystemError::text(errno));
        discard();
        return false;
    }
    m_made = false;
    const bool placed = holds(m_target.name());
    discard();
    if (!placed) {
        *error = swappedText();
        return false;
    }
    // The rename itself on the disk; a file system that cannot flush a folder says EINVAL.
    if (m_durable && ::fsync(m_target.folder()) != 0 && errno != EINVAL && errno != EROFS) {
        *error = QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(NativePath::display(m_target.path()), SystemError::text(errno));
        return false;
    }
    return true;
}

bool TemporaryCopy::place(bool *stood, QString *error)
{
    *stood = false;
    if (!holds(m_name)) {
        *error = swappedText();
        m_made = false;
        return false;
    }
    // A hard link is made only where no name stands; the copy's own name goes after it.
    if (::linkat(m_target.folder(), m_name.constData(), m_target.folder(), m_target.name().constData(), 0) != 0) {
        const int why = errno;
        *stood = why == EEXIST;
        *error = QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(NativePath::display(m_target.path()), SystemError::text(why));
        discard();
        return false;
    }
    const bool placed = holds(m_target.name());
    discard();
    if (!placed) {
        *error = swappedText();
        return false;
    }
    if (m_durable && ::fsync(m_target.folder()) != 0 && errno != EINVAL && errno != EROFS) {
        *error = QCoreApplication::translate("TemporaryCopy", "cannot write %1: %2").arg(NativePath::display(m_target.path()), SystemError::text(errno));
        return false;
    }
    return true;
}

void TemporaryCopy::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_made)
        (void)::unlinkat(m_target.folder(), m_name.constData(), 0);
    m_made = false;
}

QStringList TemporaryCopy::sweep(const SaveTarget &target)
{
    QStringList removed;
    const int listing = ::openat(target.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *folder = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!folder) {
        if (listing >= 0)
            ::close(listing);
        return removed;
    }
    const uid_t writer = target.writer();
    QByteArrayList leftovers;
    while (const dirent *entry = ::readdir(folder)) { // NOLINT(concurrency-mt-unsafe): this thread's own listing
        const QByteArray candidate(entry->d_name);
        struct stat status{};
        if (!isCopyName(candidate, target.name())
            || ::fstatat(target.folder(), candidate.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != writer || status.st_nlink != 1)
            continue;
        leftovers << candidate;
    }
    ::closedir(folder);
    for (const QByteArray &leftover : qAsConst(leftovers)) {
        if (::unlinkat(target.folder(), leftover.constData(), 0) == 0)
            removed << QCoreApplication::translate("TemporaryCopy", "removed %1, a temporary copy an interrupted save left behind")
                           .arg(NativePath::display(target.folderPath() + QLatin1Char('/') + NativePath::decode(leftover)));
    }
    return removed;
}
