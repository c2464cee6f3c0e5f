#include "ConfigFile.h"

#include "CheckedFile.h"
#include "FileRights.h"
#include "NativePath.h"
#include "PathWalk.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ConfigFile {

namespace {

// Changed lines longer than this, together, are not shown as a diff: no one reads them.
constexpr qint64 widestChange = qint64(64) * 1024;

} // namespace

QByteArray read(const QString &path)
{
    QByteArray text;
    QString ignored;
    // A failed read gives the same empty array as an empty file; a caller that must tell them
    // apart needs the overload that returns a bool.
    return read(path, &text, &ignored) ? text : QByteArray();
}

bool read(const QString &path, QByteArray *text, QString *error)
{
    SaveTarget target;
    struct stat status{};
    return target.resolve(path, SaveTarget::Links::Follow, true, error) && target.read(text, &status, error);
}

bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error, QStringList *notes)
{
    PendingSave pending(path, loaded, text);
    // The order matters: commit runs only when prepare has succeeded, and either one reports
    // through the same error.
    return pending.prepare(error, notes) && pending.commit(error);
}

bool makeFolders(const QString &folder, QString *why)
{
    const QByteArray native = NativePath::encode(folder);
    if (native.isEmpty())
        return false;
    // Each folder is made in the open one above it. From a folder another user may write on
    // (root only), with that user's rights: what is made there is that user's, and a link
    // that user put on the way leads only where that user may write; a link in a folder that
    // others may write is followed only as the kernel's protected-symlinks rule allows.
    FileRights rights;
    PathWalk::Options options;
    options.make = true;
    PathWalk::Result made;
    PathWalk::Failure failure;
    if (!PathWalk::walk(native, options, &rights, &made, &failure)) {
        if (why)
            *why = failure.text.isEmpty() ? SystemError::text(failure.error) : failure.text;
        return false;
    }
    ::close(made.folder);
    return true;
}

bool stands(const QString &path)
{
    struct stat status{};
    // lstat looks at the link itself, so a link whose target is gone still counts as standing.
    return ::lstat(NativePath::encode(path).constData(), &status) == 0;
}

bool create(const QString &path, const QByteArray &text, QString *error)
{
    // By string, not QFileInfo, which takes a name that is not UTF-8 to other bytes.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString named = slash < 0 ? QString() : path.left(qMax(slash, 1));
    const QString folder = named.isEmpty()            ? QDir::currentPath()
        : QDir::isAbsolutePath(named) ? named
                                      : QDir::currentPath() + QLatin1Char('/') + named;
    QString why;
    if (!makeFolders(folder, &why)) {
        *error = QCoreApplication::translate("ConfigFile", "cannot make %1: cannot make the folder %2: %3").arg(NativePath::display(path), NativePath::display(folder), why);
        return false;
    }
    CheckedFile::Options onlyNew;
    onlyNew.replace = false;
    onlyNew.links = CheckedFile::Links::Refuse;
    return CheckedFile::write(path, text, error, onlyNew);
}

bool save(const QString &path, const PendingSave::Producer &produce, QString *error, QStringList *notes, QByteArray *written,
          const QByteArray &expected)
{
    PendingSave pending(path, produce, expected);
    if (!pending.prepare(error, notes) || !pending.commit(error))
        return false;
    // Set only after the commit, so after a failure the caller's array is as it was; null means
    // the text is not wanted.
    if (written)
        *written = pending.text();
    return true;
}

QString tooWideToShow(const QByteArray &before, const QByteArray &after)
{
    if (before == after)
        return QString();
    const int shorter = qMin(before.size(), after.size());
    int head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    int tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    // The lines the change touches, in each text.
    const int lineStart = before.lastIndexOf('\n', head - 1) + 1;
    const auto lineEnd = [](const QByteArray &text, int from) {
        const int end = text.indexOf('\n', from);
        return end < 0 ? text.size() : end;
    };
    const qint64 beforeWidth = lineEnd(before, before.size() - tail) - lineStart;
    const qint64 afterWidth = lineEnd(after, after.size() - tail) - lineStart;
    if (beforeWidth <= widestChange && afterWidth <= widestChange)
        return QString();
    const int line = int(before.left(lineStart).count('\n')) + 1;
    const int column = head - lineStart + 1;
    return QCoreApplication::translate("ConfigFile", "the change is too wide to show as a diff: it is on line %1 from column %2 (%3 bytes there "
                          "become %4, on lines of %5 and %6 bytes)")
        .arg(line)
        .arg(column)
        .arg(before.size() - tail - head)
        .arg(after.size() - tail - head)
        .arg(beforeWidth)
        .arg(afterWidth);
}

QByteArray unifiedDiff(const QString &path, const QByteArray &before, const QByteArray &after, QString *error)
{
    if (before == after || !tooWideToShow(before, after).isEmpty())
        return QByteArray();
    // A diff that could not be made is never shown as no change: the caller is told why, or
    // else the text says it.
    const auto failed = [error](const QString &why) {
        if (error) {
            *error = why;
            return QByteArray();
        }
        return QCoreApplication::translate("ConfigFile", "(the changed lines cannot be shown: %1)\n").arg(why).toUtf8();
    };
    QTemporaryDir dir;
    QFile a(dir.filePath(QStringLiteral("a")));
    QFile b(dir.filePath(QStringLiteral("b")));
    if (!dir.isValid() || !a.open(QIODevice::WriteOnly) || a.write(before) != before.size() || !b.open(QIODevice::WriteOnly)
        || b.write(after) != after.size() || !a.flush() || !b.flush())
        return failed(QCoreApplication::translate("ConfigFile", "the texts to compare cannot be written to a temporary folder"));
    a.close();
    b.close();
    QProcess diff;
    // A relative path reads as patch tools expect it (a/FILE, b/FILE); an absolute one is
    // named as it is, once, as diff -u names a file.
    const QString shown = NativePath::display(path);
    const bool relative = QFileInfo(path).isRelative();
    const QString labelBefore = relative ? QStringLiteral("a/") + shown : shown;
    const QString labelAfter = relative ? QStringLiteral("b/") + shown : shown;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), labelBefore, QStringLiteral("--label"), labelAfter,
                                        a.fileName(), b.fileName()});
    if (!diff.waitForStarted())
        return failed(QCoreApplication::translate("ConfigFile", "diff cannot be started (diffutils installs it)"));
    if (!diff.waitForFinished(30000)) {
        diff.kill();
        diff.waitForFinished();
        return failed(QCoreApplication::translate("ConfigFile", "diff took longer than 30 s"));
    }
    // diff's status is 1 when the texts differ, as they do here; 0 or 2 is trouble.
    if (diff.exitStatus() != QProcess::NormalExit || diff.exitCode() != 1) {
        const QString said = QString::fromLocal8Bit(diff.readAllStandardError()).trimmed().section(QLatin1Char('\n'), 0, 0);
        return failed(diff.exitStatus() != QProcess::NormalExit ? QCoreApplication::translate("ConfigFile", "diff ended by a signal")
                      : said.isEmpty() ? QCoreApplication::translate("ConfigFile", "diff failed with status %1").arg(diff.exitCode())
                                       : QCoreApplication::translate("ConfigFile", "diff failed: %1").arg(said));
    }
    return diff.readAllStandardOutput();
}

} // namespace ConfigFile
