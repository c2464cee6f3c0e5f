#include "PendingSave.h"

#include "ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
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

// 0 when all of text is on the disk, else errno.
int writeAll(int fd, const QByteArray &text)
{
    const char *data = text.constData();
    qint64 left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= written;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// QSaveFile names its temporary copy "<name>.XXXXXX" beside the file, six random letters
// and digits. One that an earlier save left behind (killed between writing and renaming) is
// a regular file of this user's. A word such as "backup" fits the pattern too, so only a
// name with upper and lower case and a digit is taken for such a copy: an author's own
// file is never removed, at the price of leaving some leftovers alone.
QStringList sweepLeftovers(const QString &path)
{
    const QFileInfo file(path);
    const QRegularExpression name(QStringLiteral("^%1\\.(?=[^.]*[A-Z])(?=[^.]*[a-z])(?=[^.]*[0-9])[A-Za-z0-9]{6}$")
                                      .arg(QRegularExpression::escape(file.fileName())));
    const QDir folder = file.absoluteDir();
    QStringList removed;
    const QStringList candidates = folder.entryList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &candidate : candidates) {
        const QString leftover = folder.filePath(candidate);
        struct stat status{};
        if (!name.match(candidate).hasMatch() || ::lstat(QFile::encodeName(leftover).constData(), &status) != 0
            || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1)
            continue;
        if (QFile::remove(leftover))
            removed << QStringLiteral("removed %1, a temporary copy an interrupted save left behind").arg(leftover);
    }
    return removed;
}

} // namespace

PendingSave::PendingSave(QString path, QByteArray loaded, QByteArray text)
    : m_path(std::move(path))
    , m_loaded(std::move(loaded))
    , m_text(std::move(text))
    , m_file(m_path)
{
}

bool PendingSave::prepare(QString *error, QStringList *notes)
{
    const QString &path = m_path;
    QByteArray current;
    if (!ConfigFile::read(path, &current, error)) {
        *error = QStringLiteral("cannot read %1 again before saving: %2").arg(path, *error);
        return false;
    }
    if (current != m_loaded) {
        *error = changedText();
        return false;
    }
    struct stat &original = m_original;
    if (::stat(QFile::encodeName(path).constData(), &original) != 0) {
        *error = QStringLiteral("cannot read %1 again before saving: %2").arg(path, systemError(errno));
        return false;
    }
    const QStringList swept = sweepLeftovers(path);
    if (notes)
        *notes << swept;

    // No direct-write fallback: in a folder where no temporary file can be made, the save
    // fails and the original stays as it was.
    QSaveFile &file = m_file;
    if (!file.open(QIODevice::WriteOnly)) {
        const QString folder = QFileInfo(path).absolutePath();
        *error = QFileInfo(folder).isWritable()
            ? QStringLiteral("cannot write %1: %2").arg(path, file.errorString())
            : QStringLiteral("cannot write %1: the folder %2 is read-only for this user").arg(path, folder);
        return false;
    }
    const int fd = file.handle();
    struct stat made{};
    if (::fstat(fd, &made) != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, systemError(errno));
        file.cancelWriting();
        return false;
    }
    // The file keeps its owner and group: a host that runs as another user must still read it.
    if ((made.st_uid != original.st_uid || made.st_gid != original.st_gid)
        && ::fchown(fd, original.st_uid, original.st_gid) != 0) {
        *error = QStringLiteral("cannot keep %1's owner %2 and group %3 (%4); it is not saved")
                     .arg(path, userName(original.st_uid), groupName(original.st_gid), systemError(errno));
        file.cancelWriting();
        return false;
    }
    const int writeError = ::fchmod(fd, original.st_mode & 07777) == 0 ? writeAll(fd, m_text) : errno;
    if (writeError != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, systemError(writeError));
        file.cancelWriting();
        return false;
    }
    return true;
}

bool PendingSave::commit(QString *error)
{
    // A change made while the new text was written is not overwritten either.
    QByteArray late;
    if (!ConfigFile::read(m_path, &late, error) || late != m_loaded) {
        *error = changedText();
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_path, m_file.errorString());
        return false;
    }
    return true;
}

QString PendingSave::changedText() const
{
    return QStringLiteral("%1 changed on disk since it was read; it is not overwritten").arg(m_path);
}

