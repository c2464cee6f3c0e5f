#include "ConfigFile.h"

#include "PendingSave.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
