/*
 * Gives a fuzzing process a directory tree of its own and fills it with the data the module needs.
 * runInOwnFuzzTree passes through twice: the first time it makes the tree and runs the program
 * again from there, the second time it finds its mark in the environment and returns.
 * prepareFuzzDataTree comes after that, and after the application object, whose directory it
 * builds on.
 */
#include "FuzzDataTree.h"

#include "DataDirectory.h"
#include "Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <log4cplus/nullappender.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char ownTreeVariable[] = "BGW_FUZZ_OWN_TREE";
// Kept at namespace scope because an atexit handler takes no arguments; set only in the process
// that runs from the tree.
std::string ownTree;

void removeOwnTree()
{
    QDir(QString::fromStdString(ownTree)).removeRecursively();
}

} // namespace

void runInOwnFuzzTree(char **argv)
{
    // After the exec the process id is the same: then this process is in its own tree.
    const std::string marker = std::to_string(::getpid()) + ':';
    const char *set = std::getenv(ownTreeVariable);
    // With process id 4242 the variable reads 4242:/tmp/bgw-fuzz-ab12cd, and what follows the
    // marker is the tree. A child process that inherits the variable has another id, so it makes
    // its own.
    if (set && std::string(set).rfind(marker, 0) == 0) {
        ownTree = std::string(set).substr(marker.size());
        std::atexit(removeOwnTree);
        return;
    }
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        std::abort();
    const std::string program(self, size_t(length));
    const std::string binDir = program.substr(0, program.rfind('/'));
    // The directory name is kept so that ../../data from the copy leads to root/data.
    const std::string arch = binDir.substr(binDir.rfind('/') + 1);
    const char *tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/bgw-fuzz-XXXXXX";
    // mkdtemp writes the final name into root itself, which the paths below are built from.
    if (!::mkdtemp(root.data()))
        std::abort();
    const std::string bin = root + "/bin/" + arch;
    const std::string copy = bin + program.substr(program.rfind('/'));
    if (!QDir().mkpath(QString::fromStdString(bin)))
        std::abort();
    // A hard link costs nothing; across file systems it is a copy.
    if (::link(program.c_str(), copy.c_str()) != 0
        && !(QFile::copy(QString::fromStdString(program), QString::fromStdString(copy))
             && QFile::setPermissions(QString::fromStdString(copy), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)))
        std::abort();
    ::setenv(ownTreeVariable, (marker + root).c_str(), 1);
    ::execv(copy.c_str(), argv);
    std::perror("bgw-fuzz: cannot run from its own tree");
    std::abort();
}

void prepareFuzzDataTree()
{
    const QDir data(QCoreApplication::applicationDirPath() + QStringLiteral("/../../data"));
    if (!QDir().mkpath(data.absoluteFilePath(QStringLiteral("model")))
        || !QDir().mkpath(data.absoluteFilePath(QStringLiteral("back_pixmap"))))
        std::abort();
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::darkCyan);
    if (!icon.save(DataDirectory::subdirectory(QStringLiteral("back_pixmap")).absoluteFilePath(QStringLiteral("i.png"))))
        std::abort();
    // Not written for every input.
    bool ok = false;
    log4cplus::Logger logger = ovra_public::getLogger(ok);
    logger.removeAllAppenders();
    logger.addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
}
