/*
 * Runs helper programs for tests and collects their output and exit state, copies files beside the
 * test program, and hides the Qt 5 and Qt 6 difference in looking up Qt's directories.
 */
#include "ToolRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

ToolResult runTool(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                   const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ToolResult result;
    // False after a minute, but also when the program could not be started; both end in the
    // errorString() branch below.
    const bool ended = process.waitForFinished(60000);
    result.finished = ended && process.exitStatus() == QProcess::NormalExit;
    if (!ended)
        process.kill();
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError());
    // A signal's number must not pass for an exit status; say what happened instead.
    if (result.finished)
        result.exitCode = process.exitCode();
    else if (ended)
        result.err += QStringLiteral("[%1 was ended by signal %2]\n").arg(program).arg(process.exitCode());
    else
        result.err += QStringLiteral("[%1 did not run to its end: %2]\n").arg(program, process.errorString());
    return result;
}

bool copyBesideTest(const QStringList &files)
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &file : files) {
        const QString target = dir + QLatin1Char('/') + QFileInfo(file).fileName();
        // QFile::copy() refuses to overwrite, so the copy of an earlier run has to go first.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
        // Keeps a copied program executable.
        QFile::setPermissions(target, QFile(file).permissions());
    }
    return true;
}

// decltype names the enum type of BinariesPath, which is called differently in Qt 5 and Qt 6.
QString qtDirectory(decltype(QLibraryInfo::BinariesPath) which)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(which);
#else
    return QLibraryInfo::location(which);
#endif
}
