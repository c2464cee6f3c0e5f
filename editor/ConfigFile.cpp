#include "ConfigFile.h"

#include "PendingSave.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ConfigFile {

QByteArray read(const QString &path)
{
    QByteArray text;
    QString ignored;
    return read(path, &text, &ignored) ? text : QByteArray();
}

bool read(const QString &path, QByteArray *text, QString *error)
{
    return RegularFile::read(path, text, error);
}

bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error, QStringList *notes)
{
    PendingSave pending(path, loaded, text);
    return pending.prepare(error, notes) && pending.commit(error);
}

bool create(const QString &path, const QByteArray &text, QString *error)
{
    const QFileInfo info(path);
    const auto failed = [&](const QString &why) {
        *error = QStringLiteral("cannot make %1: %2").arg(path, why);
        return false;
    };
    if (info.exists() || info.isSymLink())
        return failed(QStringLiteral("it was made on disk meanwhile, and is not overwritten"));
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("cannot make the folder %1").arg(info.absolutePath()));
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return failed(temporary.errorString());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (temporary.write(text) != text.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0
        || ::fchmod(temporary.handle(), 0666 & ~mask) != 0)
        return failed(temporary.errorString());
    // A hard link is made only where no name stands: nothing made meanwhile is replaced.
    if (::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        const int why = errno;
        return failed(why == EEXIST ? QStringLiteral("it was made on disk meanwhile, and is not overwritten")
                                    : QString::fromLocal8Bit(std::strerror(why)));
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
