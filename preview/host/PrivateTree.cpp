#include "PrivateTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

namespace PrivateTree {

namespace {

volatile std::sig_atomic_t childPid = 0;

// Ctrl+C reaches the whole process group; a kill of this process is handed on. Either way
// this process outlives the copy, and removes the tree.
void handOn(int signal)
{
    if (childPid > 0)
        ::kill(pid_t(childPid), signal);
}

bool place(const QString &from, const QString &to, QString *error)
{
    // A hard link costs nothing; across file systems it is a copy.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (QFile::copy(from, to))
        return QFile::setPermissions(to, QFile(from).permissions());
    *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
    return false;
}

bool link(const QString &target, const QString &name, QString *error)
{
    if (QFile::link(target, name))
        return true;
    *error = QStringLiteral("cannot link %1 to %2").arg(name, target);
    return false;
}

} // namespace

int run(const QString &configFile, const QString &imageDir, const QString &modulePath, const QStringList &arguments)
{
    QTextStream err(stderr);
    QTemporaryDir tree(QDir::tempPath() + QStringLiteral("/bgw-preview-XXXXXX"));
    const QString ownBin = QCoreApplication::applicationDirPath();
    const QString bin = tree.filePath(QStringLiteral("bin/") + QFileInfo(ownBin).fileName());
    const QString program = bin + QStringLiteral("/bgw-preview");
    QString error;
    const bool made = tree.isValid() && QDir().mkpath(bin) && QDir().mkpath(tree.filePath(QStringLiteral("data/model")))
        && place(QCoreApplication::applicationFilePath(), program, &error)
        && place(modulePath, bin + QStringLiteral("/libButtonGroupWidget.so"), &error)
        && place(ownBin + QStringLiteral("/libovrapublic.so"), bin + QStringLiteral("/libovrapublic.so"), &error)
        && link(QFileInfo(configFile).absoluteFilePath(), tree.filePath(QStringLiteral("data/model/ButtonGroupWidget.json")), &error)
        && link(QFileInfo(imageDir).absoluteFilePath(), tree.filePath(QStringLiteral("data/back_pixmap")), &error);
    if (!made) {
        err << "bgw-preview: cannot make the preview's private tree in " << QDir::tempPath() << ": "
            << (error.isEmpty() ? tree.errorString() : error) << '\n';
        return 1;
    }
    const QString catalogs = ownBin + QStringLiteral("/../../translations");
    if (QFileInfo::exists(catalogs))
        link(QDir(catalogs).canonicalPath(), tree.filePath(QStringLiteral("translations")), &error);

    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.setInputChannelMode(QProcess::ForwardedInputChannel);
    copy.start(program, arguments
                            + QStringList{QStringLiteral("--source-config"), QFileInfo(configFile).absoluteFilePath(),
                                          QStringLiteral("--source-images"), QFileInfo(imageDir).absoluteFilePath()});
    if (!copy.waitForStarted(-1)) {
        err << "bgw-preview: cannot run " << program << ": " << copy.errorString() << '\n';
        return 1;
    }
    childPid = std::sig_atomic_t(copy.processId());
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, handOn) == SIG_ERR)
            err << "bgw-preview: cannot hand signal " << signal << " on to the preview; the tree in "
                << QDir::tempPath() << " may be left behind\n";
    }
    copy.waitForFinished(-1);
    childPid = 0;
    if (copy.exitStatus() != QProcess::NormalExit)
        return 1;
    return copy.exitCode();
}

} // namespace PrivateTree
