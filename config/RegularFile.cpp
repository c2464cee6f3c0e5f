#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace RegularFile {

bool is(const QString &path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool check(const QString &path, QString *problem)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        *problem = error == ENOENT ? QStringLiteral("no such file %1").arg(path)
                                   : QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *problem = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    return true;
}

bool read(const QString &path, QByteArray *text, QString *problem)
{
    if (!check(path, problem))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *text = file.readAll();
    return true;
}

} // namespace RegularFile
