#include "PrivateTreeStart.h"

#include "CommandLine.h"
#include "ConfigFile.h"
#include "DataDirectory.h"
#include "HostOptions.h"
#include "NativePath.h"
#include "PreviewCommand.h"
#include "PrivateTree.h"
#include "ProcessSetup.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateTreeStart {

namespace {

// RegularFile::check by the name's own bytes, which Qt would take to others when they are not UTF-8.
bool isRegularFile(const QString &file, QString *problem)
{
    if (NativePath::isText(file))
        return RegularFile::check(file, problem);
    struct stat status{};
    const QString shown = NativePath::display(file);
    if (::stat(NativePath::encode(file).constData(), &status) != 0) {
        *problem = errno == ENOENT ? QCoreApplication::translate("PrivateTreeStart", "no such file %1").arg(shown)
                                   : QCoreApplication::translate("PrivateTreeStart", "cannot read %1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *problem = QCoreApplication::translate("PrivateTreeStart", "%1 is not a regular file").arg(shown);
        return false;
    }
    return true;
}

// name made absolute as a string, from the current folder's own bytes: QFileInfo and QDir
// would take a name that is not UTF-8 to other bytes.
QString absoluteName(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return name;
    QByteArray here(PATH_MAX, '\0');
    if (::getcwd(here.data(), size_t(here.size())) == nullptr)
        return name;
    return QDir::cleanPath(NativePath::decode(QByteArray(here.constData())) + QLatin1Char('/') + name);
}

} // namespace

int run(int argc, char *argv[], const HostOptions &options)
{
    QCoreApplication app(argc, argv);
    CommandLine::installTranslation();
    const QString file = !options.config.isEmpty() ? options.config : DataDirectory::configFilePath();
    QString problem;
    // A file not made yet is a new bar, which Design makes on its first save; on the screen
    // only, since there is nothing to render.
    const bool fresh = !ConfigFile::stands(file);
    if (fresh && ProcessSetup::wantsOffscreen(options))
        return CommandLine::usageError(
            PreviewCommand::name(),
            QCoreApplication::translate("PrivateTreeStart", "--config: no such file %1 (with a display, a new file opens in Design)").arg(NativePath::display(file)));
    if (!fresh && !isRegularFile(file, &problem))
        return CommandLine::usageError(PreviewCommand::name(), QStringLiteral("--config: %1").arg(problem));
    const QString absolute = absoluteName(file);
    const QString imageDir = absoluteName(!options.images.isEmpty() ? options.images : DataDirectory::imageDirBeside(absolute));
    return PrivateTree::run(absolute, imageDir, PreviewCommand::modulePath(options), options.forwarded());
}

} // namespace PrivateTreeStart
