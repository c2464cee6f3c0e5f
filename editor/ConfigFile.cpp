#include "ConfigFile.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

namespace ConfigFile {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error)
{
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1 again before saving: %2").arg(path, current.errorString());
        return false;
    }
    if (current.readAll() != loaded) {
        *error = QStringLiteral("%1 changed on disk since it was read; it is not overwritten").arg(path);
        return false;
    }
    current.close();
    // No direct-write fallback: in a folder where no temporary file can be made, the save
    // fails and the original stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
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
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), QStringLiteral("a/") + path,
                                        QStringLiteral("--label"), QStringLiteral("b/") + path, a.fileName(), b.fileName()});
    diff.waitForFinished(30000);
    return diff.readAllStandardOutput();
}

} // namespace ConfigFile
