#include "PrivateTree.h"

#include "CheckedFile.h"
#include "NativePath.h"
#include "PathWalk.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace PrivateTree {

namespace {

volatile std::sig_atomic_t childPid = 0;
volatile std::sig_atomic_t killedAfterGrace = 0;
// How long a copy has to end after a signal handed on before it is killed.
constexpr unsigned graceSeconds = 5;

const QString ownerFile = QStringLiteral("owner");
// In a folder of links the tree makes for the module's images: it is the tree's own.
const QString linksMarker = QStringLiteral(".bgw-preview-links");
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

bool ownerIsAlive(int tree)
{
    const int fd = ::openat(tree, ownerFile.toLatin1().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    QFile owner;
    struct stat status{};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !owner.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return true; // a tree being made, or not one of ours: left alone
    }
    const QByteArray stamp = owner.read(256).trimmed();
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

// Empties the open folder fd through descriptors alone: a link in it is removed, never
// followed, and a folder in it is entered only as the very folder that was looked at.
// NOLINTNEXTLINE(misc-no-recursion): as deep as a private tree, which this program lays out
bool removeContents(int fd)
{
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    QByteArrayList names;
    while (const dirent *entry = ::readdir(dir)) { // NOLINT(concurrency-mt-unsafe): this thread's own listing
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    bool all = true;
    for (const QByteArray &name : qAsConst(names)) {
        struct stat status{};
        if (::fstatat(fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            all = ::unlinkat(fd, name.constData(), 0) == 0 && all;
            continue;
        }
        const int sub = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened{};
        const bool same = sub >= 0 && ::fstat(sub, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino;
        all = same && removeContents(sub) && all;
        if (sub >= 0)
            ::close(sub);
        all = same && ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0 && all;
    }
    return all;
}

// Removes the tree name in the open folder parent, if it is still the folder device and
// inode name: through the folder it was made in, never by its path.
bool removeTree(int parent, const QByteArray &name, dev_t device, ino_t inode)
{
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status{};
    const bool ours = ::fstat(fd, &status) == 0 && status.st_dev == device && status.st_ino == inode;
    const bool emptied = ours && removeContents(fd);
    ::close(fd);
    struct stat named{};
    return emptied && ::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == device
        && named.st_ino == inode && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

// A temporary folder for the trees: one that no other user may change, since the preview
// runs the program and module it copies there. TMPDIR first, and where others may write in
// it (without the sticky bit, or it is another user's), the user's runtime folder or /tmp.
int temporaryRoot(QString *path, QString *note)
{
    QStringList candidates{QDir::tempPath()};
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        candidates << qEnvironmentVariable("XDG_RUNTIME_DIR");
    candidates << QStringLiteral("/tmp");
    QString refused;
    for (const QString &candidate : qAsConst(candidates)) {
        PathWalk::Options options;
        options.policy = PathWalk::Policy::Private;
        PathWalk::Result found;
        PathWalk::Failure failure;
        if (PathWalk::walk(NativePath::encode(candidate), options, nullptr, &found, &failure)) {
            *path = candidate;
            if (!refused.isEmpty())
                *note = QCoreApplication::translate("PrivateTree", "the temporary folder %1 is not used: %2; the private tree is made in %3")
                            .arg(NativePath::display(candidates.constFirst()), refused, NativePath::display(candidate));
            return found.folder;
        }
        if (refused.isEmpty())
            refused = failure.text.isEmpty() ? SystemError::text(failure.error) : failure.text;
    }
    *note = QCoreApplication::translate("PrivateTree", "no temporary folder that only this user may change: %1").arg(refused);
    return -1;
}

// The preview's private tree: made in a folder no other user may change, and removed
// through that folder's descriptor, only if it is still the tree that was made.
class Tree
{
public:
    explicit Tree(QString *note)
    {
        m_root = temporaryRoot(&m_rootPath, note);
        if (m_root < 0)
            return;
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = treePrefix.toLatin1();
            for (int i = 0; i < 6; ++i)
                name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
            if (::mkdirat(m_root, name.constData(), 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                *note = SystemError::text(errno);
                return;
            }
            struct stat status{};
            if (::fstatat(m_root, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)) {
                *note = SystemError::text(errno);
                return;
            }
            m_name = name;
            m_device = status.st_dev;
            m_inode = status.st_ino;
            return;
        }
        *note = SystemError::text(EEXIST);
    }
    ~Tree()
    {
        if (!m_name.isEmpty())
            (void)removeTree(m_root, m_name, m_device, m_inode);
        if (m_root >= 0)
            ::close(m_root);
    }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    QString rootPath() const { return m_rootPath; }
    QString filePath(const QString &name) const
    {
        return m_rootPath + QLatin1Char('/') + QString::fromLatin1(m_name) + QLatin1Char('/') + name;
    }

private:
    int m_root = -1;
    QString m_rootPath;
    QByteArray m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace

int removeOrphans(const QString &folder)
{
    int removed = 0;
    PathWalk::Options options;
    options.policy = PathWalk::Policy::Private;
    PathWalk::Result found;
    PathWalk::Failure failure;
    if (!PathWalk::walk(NativePath::encode(folder), options, nullptr, &found, &failure))
        return 0;
    const int root = found.folder;
    const int listing = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listing < 0 ? nullptr : ::fdopendir(listing);
    QByteArrayList trees;
    while (dir) {
        const dirent *entry = ::readdir(dir); // NOLINT(concurrency-mt-unsafe): this thread's own listing
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name.startsWith(treePrefix.toLatin1()) && name.size() == treePrefix.size() + 6)
            trees << name;
    }
    if (dir)
        ::closedir(dir);
    else if (listing >= 0)
        ::close(listing);
    for (const QByteArray &name : qAsConst(trees)) {
        // The tree as it is now, held open: its owner is read inside it, and it is removed
        // only while the name is still that folder. Links in it are removed, never followed.
        const int tree = ::openat(root, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (tree < 0)
            continue;
        struct stat status{};
        const bool mine = ::fstat(tree, &status) == 0 && status.st_uid == ::geteuid();
        const bool ended = mine && !ownerIsAlive(tree);
        ::close(tree);
        if (ended && removeTree(root, name, status.st_dev, status.st_ino))
            ++removed;
    }
    ::close(root);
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

bool showImages(const QString &moduleFile, const QString &imageDir, const QMap<QString, QString> &waiting, QString *error)
{
    const QString shown = QDir::cleanPath(QFileInfo(moduleFile).absolutePath() + QStringLiteral("/../back_pixmap"));
    const QString folder = QFileInfo(imageDir).absoluteFilePath();
    const QString marker = shown + QLatin1Char('/') + linksMarker;
    const QFileInfo now(shown);
    // Only the tree's own: the link it was made with, or a folder of links made here. A real
    // folder in its place is someone's images, and is left as it is.
    const bool links = !now.isSymLink() && now.isDir() && QFileInfo(marker).isFile() && !QFileInfo(marker).isSymLink();
    if (!now.isSymLink() && !links)
        return true;
    if (waiting.isEmpty() && now.isSymLink() && now.symLinkTarget() == folder)
        return true;
    // A link is removed, not followed; a folder of links goes with its links, never what they name.
    if (now.isSymLink() ? !QFile::remove(shown) : !QDir(shown).removeRecursively()) {
        *error = QStringLiteral("cannot replace the image folder %1").arg(shown);
        return false;
    }
    if (waiting.isEmpty())
        return link(folder, shown, error);
    QFile made(marker);
    if (!QDir().mkdir(shown) || !made.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("cannot make the image folder %1").arg(shown);
        return false;
    }
    made.close();
    const QDir images(folder);
    const QStringList names = images.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name != linksMarker && !link(images.absoluteFilePath(name), shown + QLatin1Char('/') + name, error))
            return false;
    }
    for (auto image = waiting.cbegin(); image != waiting.cend(); ++image) {
        if (!names.contains(image.key())
            && !link(QFileInfo(image.value()).absoluteFilePath(), shown + QLatin1Char('/') + image.key(), error))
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
    QString note;
    const Tree tree(&note);
    if (!tree.rootPath().isEmpty())
        removeOrphans(tree.rootPath());
    if (tree.isValid() && !note.isEmpty())
        err << "bgw-preview: " << note << '\n';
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
                                      .arg(NativePath::display(tree.rootPath().isEmpty() ? QDir::tempPath() : tree.rootPath()),
                                           NativePath::display(error.isEmpty() ? note : error))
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
                       .arg(NativePath::display(tree.rootPath()))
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
        err << "bgw-preview: " << QCoreApplication::translate("PrivateTree", "cannot run %1: %2").arg(NativePath::display(program), copy.errorString()) << '\n';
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
