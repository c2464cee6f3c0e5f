#include "PrivateTree.h"

#include "CheckedFile.h"
#include "NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace PrivateTree {

namespace {

volatile std::sig_atomic_t childPid = 0;
volatile std::sig_atomic_t killedAfterGrace = 0;
// How long a copy has to end after a signal handed on before it is killed.
constexpr unsigned graceSeconds = 5;

const QString ownerFile = QStringLiteral("owner");
const QString treePrefix = QStringLiteral("bgw-preview-");
const char ownerVariable[] = "BGW_PREVIEW_OWNER";

// A process as /proc names it: its id and when it started, so that a reused id is no match.
QByteArray processStamp(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces; the fields after it do not.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line, the start time, is the 20th after the name.
    return fields.size() > 19 ? QByteArray::number(pid) + ' ' + fields.at(19) : QByteArray();
}

bool ownerIsAlive(const QString &tree)
{
    QFile owner(tree + QLatin1Char('/') + ownerFile);
    if (!owner.open(QIODevice::ReadOnly))
        return true; // a tree being made, or not one of ours: left alone
    const QByteArray stamp = owner.readAll().trimmed();
    const qint64 pid = stamp.left(stamp.indexOf(' ')).toLongLong();
    return pid > 0 && processStamp(pid) == stamp;
}

// This process outlives the copy, and removes the tree. A stopped copy would keep the
// signal pending for ever: it is continued, and killed if it has not ended after a while.
void handOn(int signal)
{
    if (childPid <= 0)
        return;
    ::kill(pid_t(childPid), signal);
    ::kill(pid_t(childPid), SIGCONT);
    ::alarm(graceSeconds);
}

void killAfterGrace(int)
{
    if (childPid <= 0)
        return;
    killedAfterGrace = 1;
    ::kill(pid_t(childPid), SIGKILL);
}

bool place(const QString &from, const QString &to, QString *error)
{
    // A hard link costs nothing; across file systems it is a copy.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (QFile::copy(from, to))
        return QFile::setPermissions(to, QFile(from).permissions());
    *error = QCoreApplication::translate("PrivateTree", "cannot copy %1 to %2").arg(from, to);
    return false;
}

bool link(const QString &target, const QString &name, QString *error)
{
    // By the target's own bytes: QFile::link takes a name that is not UTF-8 to other bytes.
    if (::symlink(NativePath::encode(target).constData(), NativePath::encode(name).constData()) == 0)
        return true;
    *error = QCoreApplication::translate("PrivateTree", "cannot link %1 to %2").arg(name, NativePath::display(target));
    return false;
}

} // namespace

int removeOrphans(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList trees = dir.entryList({treePrefix + QStringLiteral("??????")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &name : trees) {
        const QFileInfo tree(dir.filePath(name));
        if (tree.ownerId() != ::geteuid() || ownerIsAlive(tree.filePath()))
            continue;
        // Links in the tree are removed, never followed: the author's file stays.
        if (QDir(tree.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

bool showDesign(const QString &moduleFile, const QByteArray &text, QString *error)
{
    // The link goes first: a write through it would change the author's file. The design
    // then goes through the tools' one checked writer, which follows no link: a full disk
    // is told, never a short file the bar would show as a broken configuration. The copy is
    // read at once and lives no longer than the preview (the recovery file keeps the design
    // through a crash), so it is not flushed to the disk: each change would wait for that.
    if (QFileInfo(moduleFile).isSymLink() && !QFile::remove(moduleFile)) {
        *error = QCoreApplication::translate("PrivateTree", "cannot replace %1 with the design").arg(moduleFile);
        return false;
    }
    CheckedFile::Options ownFile;
    ownFile.links = CheckedFile::Links::Refuse;
    ownFile.durable = false;
    return CheckedFile::write(moduleFile, text, error, ownFile);
}

bool showFile(const QString &moduleFile, const QString &file, QString *error)
{
    const QString target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo(moduleFile).symLinkTarget() == target)
        return true;
    if ((QFileInfo::exists(moduleFile) || QFileInfo(moduleFile).isSymLink()) && !QFile::remove(moduleFile)) {
        *error = QCoreApplication::translate("PrivateTree", "cannot remove the design in %1").arg(moduleFile);
        return false;
    }
    if (!QFile::link(target, moduleFile)) {
        *error = QCoreApplication::translate("PrivateTree", "cannot link %1 to %2").arg(moduleFile, target);
        return false;
    }
    return true;
}

bool adoptByOwner()
{
    const QByteArray owner = qgetenv(ownerVariable);
    if (owner.isEmpty())
        return true;
    qunsetenv(ownerVariable);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        (void)std::signal(signal, SIG_DFL); // SIG_DFL cannot be refused for these signals
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The owner may have died before the line above: then nobody would kill this copy.
    return QByteArray::number(qint64(::getppid())) == owner;
}

int run(const QString &configFile, const QString &imageDir, const QString &modulePath, const QStringList &arguments)
{
    QTextStream err(stderr);
    removeOrphans(QDir::tempPath());
    QTemporaryDir tree(QDir::tempPath() + QLatin1Char('/') + treePrefix + QStringLiteral("XXXXXX"));
    const QString ownBin = QCoreApplication::applicationDirPath();
    const QString bin = tree.filePath(QStringLiteral("bin/") + QFileInfo(ownBin).fileName());
    const QString program = bin + QStringLiteral("/bgw-preview");
    QString error;
    const auto recordOwner = [&tree] {
        QFile owner(tree.filePath(ownerFile));
        const QByteArray stamp = processStamp(QCoreApplication::applicationPid());
        return owner.open(QIODevice::WriteOnly) && owner.write(stamp + '\n') == stamp.size() + 1;
    };
    const bool made = tree.isValid() && recordOwner() && QDir().mkpath(bin) && QDir().mkpath(tree.filePath(QStringLiteral("data/model")))
        && place(QCoreApplication::applicationFilePath(), program, &error)
        && place(modulePath, bin + QStringLiteral("/libButtonGroupWidget.so"), &error)
        && place(ownBin + QStringLiteral("/libovrapublic.so"), bin + QStringLiteral("/libovrapublic.so"), &error)
        && link(QFileInfo(configFile).absoluteFilePath(), tree.filePath(QStringLiteral("data/model/ButtonGroupWidget.json")), &error)
        && link(QFileInfo(imageDir).absoluteFilePath(), tree.filePath(QStringLiteral("data/back_pixmap")), &error);
    if (!made) {
        err << "bgw-preview: " << QCoreApplication::translate("PrivateTree", "cannot make the preview's private tree in %1: %2")
                                      .arg(QDir::tempPath(), error.isEmpty() ? tree.errorString() : error)
            << '\n';
        return 2;
    }
    const QString catalogs = ownBin + QStringLiteral("/../../translations");
    if (QFileInfo::exists(catalogs))
        link(QDir(catalogs).canonicalPath(), tree.filePath(QStringLiteral("translations")), &error);

    // Ctrl+C reaches the whole process group; Ctrl+\\ and a kill of this process are handed on.
    if (std::signal(SIGALRM, killAfterGrace) == SIG_ERR)
        err << "bgw-preview: " << QCoreApplication::translate("PrivateTree", "cannot time the end of the preview; a stopped one may be left behind") << '\n';
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, handOn) == SIG_ERR)
            err << "bgw-preview: "
                << QCoreApplication::translate("PrivateTree", "cannot hand signal %1 on to the preview; the tree in %2 may be left behind")
                       .arg(signal)
                       .arg(QDir::tempPath())
                << '\n';
    }
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ownerVariable), QString::number(QCoreApplication::applicationPid()));
    copy.setProcessEnvironment(environment);
    const auto asWord = [](const QString &name) { return NativePath::toEscapedWord(QFileInfo(name).absoluteFilePath()); };
    copy.start(program, arguments
                            + QStringList{QStringLiteral("--source-config"), asWord(configFile), QStringLiteral("--source-images"),
                                          asWord(imageDir)});
    if (!copy.waitForStarted(-1)) {
        err << "bgw-preview: " << QCoreApplication::translate("PrivateTree", "cannot run %1: %2").arg(program, copy.errorString()) << '\n';
        return 2;
    }
    childPid = std::sig_atomic_t(copy.processId());
    copy.waitForFinished(-1);
    ::alarm(0);
    childPid = 0;
    if (killedAfterGrace) {
        err << "bgw-preview: "
            << QCoreApplication::translate("PrivateTree", "the preview did not end within %1 s of the signal handed on to it, so it was killed").arg(graceSeconds)
            << '\n';
        return 2;
    }
    if (copy.exitStatus() != QProcess::NormalExit) {
        // On a crash QProcess gives the signal for the exit code.
        const int signal = copy.exitCode();
        err << "bgw-preview: "
            << QCoreApplication::translate("PrivateTree", "the preview ended by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(::strsignal(signal)))
            << '\n';
        return 2;
    }
    return copy.exitCode();
}

} // namespace PrivateTree
