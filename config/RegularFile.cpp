#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// What a QByteArray can hold, with room to spare.
constexpr qint64 byteArrayLimit = qint64(2000) * 1024 * 1024;

QString systemProblem(const QString &path, int error)
{
    return error == ENOENT ? QStringLiteral("no such file %1").arg(path)
                           : QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool statRegular(const QString &path, struct stat *status, QString *problem)
{
    if (::stat(QFile::encodeName(path).constData(), status) != 0) {
        *problem = systemProblem(path, errno);
        return false;
    }
    if (!S_ISREG(status->st_mode)) {
        *problem = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    return true;
}

QString tooLarge(const QString &path, qint64 limit)
{
    return QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(limit);
}

} // namespace

bool is(const QString &path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool check(const QString &path, QString *problem)
{
    struct stat status{};
    return statRegular(path, &status, problem);
}

bool read(const QString &path, QByteArray *text, QString *problem, qint64 limit)
{
    // The path is looked at before it is opened: opening a device can have effects of its own.
    struct stat status{};
    if (!statRegular(path, &status, problem))
        return false;
    const qint64 most = limit >= 0 ? std::min(limit, byteArrayLimit) : byteArrayLimit;
    if (status.st_size > most) {
        *problem = tooLarge(path, most);
        return false;
    }
    // Should a FIFO or a terminal take the file's place after the look, the open neither
    // waits nor takes a terminal, and the descriptor's own look refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *problem = systemProblem(path, errno);
        return false;
    }
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != status.st_dev
        || opened.st_ino != status.st_ino) {
        ::close(fd);
        *problem = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    // A file that grows while it is read is read up to the bound, and then refused. Files of
    // /proc say they are empty and are read all the same.
    QByteArray bytes;
    bytes.resize(int(std::min<qint64>(opened.st_size, most) + 1));
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > most)
                break;
            bytes.resize(int(std::min<qint64>(used * 2 + 4096, most + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            *problem = systemProblem(path, error);
            return false;
        }
        if (got == 0)
            break;
        used += got;
    }
    ::close(fd);
    if (used > most) {
        *problem = tooLarge(path, most);
        return false;
    }
    bytes.resize(int(used));
    *text = bytes;
    return true;
}

} // namespace RegularFile
