#include "ConfigFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ConfigFile {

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

QByteArray read(const QString &path)
{
    QByteArray text;
    QString ignored;
    return read(path, &text, &ignored) ? text : QByteArray();
}

bool read(const QString &path, QByteArray *text, QString *error)
{
    if (!RegularFile::check(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *text = file.readAll();
    return true;
}

bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error, QStringList *notes)
{
    QByteArray current;
    if (!read(path, &current, error)) {
        *error = QStringLiteral("cannot read %1 again before saving: %2").arg(path, *error);
        return false;
    }
    const QString changed = QStringLiteral("%1 changed on disk since it was read; it is not overwritten").arg(path);
    if (current != loaded) {
        *error = changed;
        return false;
    }
    struct stat original{};
    if (::stat(QFile::encodeName(path).constData(), &original) != 0) {
        *error = QStringLiteral("cannot read %1 again before saving: %2").arg(path, systemError(errno));
        return false;
    }
    const QStringList swept = sweepLeftovers(path);
    if (notes)
        *notes << swept;

    // No direct-write fallback: in a folder where no temporary file can be made, the save
    // fails and the original stays as it was.
    QSaveFile file(path);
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
    const int writeError = ::fchmod(fd, original.st_mode & 07777) == 0 ? writeAll(fd, text) : errno;
    if (writeError != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, systemError(writeError));
        file.cancelWriting();
        return false;
    }
    // A change made while the new text was written is not overwritten either.
    QByteArray late;
    if (!read(path, &late, error) || late != loaded) {
        *error = changed;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QByteArray unifiedDiff(const QString &path, const QByteArray &before, const QByteArray &after)
{
    if (before == after)
        return QByteArray();
    QTemporaryDir dir;
    QFile a(dir.filePath(QStringLiteral("a")));
    QFile b(dir.filePath(QStringLiteral("b")));
    if (!dir.isValid() || !a.open(QIODevice::WriteOnly) || a.write(before) != before.size() || !b.open(QIODevice::WriteOnly)
        || b.write(after) != after.size())
        return QByteArray();
    a.close();
    b.close();
    QProcess diff;
    // A relative path reads as patch tools expect it (a/FILE, b/FILE); an absolute one is
    // named as it is, once, as diff -u names a file.
    const bool relative = QFileInfo(path).isRelative();
    const QString labelBefore = relative ? QStringLiteral("a/") + path : path;
    const QString labelAfter = relative ? QStringLiteral("b/") + path : path;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), labelBefore, QStringLiteral("--label"), labelAfter,
                                        a.fileName(), b.fileName()});
    diff.waitForFinished(30000);
    return diff.readAllStandardOutput();
}

} // namespace ConfigFile
