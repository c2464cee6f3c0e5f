#include "PreviewCommand.h"

#include "CommandLine.h"
#include "ConfigFile.h"
#include "DataDirectory.h"
#include "HostOptions.h"
#include "NativePath.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "PrivateTree.h"
#include "RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTranslator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace PreviewCommand {

namespace {

const QString command = QStringLiteral("bgw-preview");

bool wantsOffscreen(const HostOptions &options)
{
    return !options.screenshot.isEmpty()
        || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

QString moduleBeside(const QString &binDir)
{
    return binDir + QStringLiteral("/libButtonGroupWidget.so");
}

// Without XDG_RUNTIME_DIR (as for root, or under cron) Qt's platform set-up falls back to
// <tmp>/runtime-<user> and warns on every run. That folder, made as Qt would make it, is
// given to Qt instead, so that a clean run prints only its own lines.
void provideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray user = qEnvironmentVariableIsEmpty("USER") ? QByteArray::number(::geteuid()) : qgetenv("USER");
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + user;
    struct stat status{};
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return;
    // Only a folder of this user's that no one else may enter is a runtime folder.
    if (::lstat(dir.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", dir);
}

// RegularFile::check by the name's own bytes, which Qt would take to others when they are not UTF-8.
bool isRegularFile(const QString &file, QString *problem)
{
    if (NativePath::isText(file))
        return RegularFile::check(file, problem);
    struct stat status{};
    const QString shown = NativePath::display(file);
    if (::stat(NativePath::encode(file).constData(), &status) != 0) {
        *problem = errno == ENOENT ? QStringLiteral("no such file %1").arg(shown)
                                   : QStringLiteral("cannot read %1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *problem = QStringLiteral("%1 is not a regular file").arg(shown);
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

// An author's own file: the copy of this program in a private tree reads it.
int runInPrivateTree(int argc, char *argv[], const HostOptions &options)
{
    QCoreApplication app(argc, argv);
    const QString file = !options.config.isEmpty() ? options.config : DataDirectory::configFilePath();
    QString problem;
    // A file not made yet is a new bar, which Design makes on its first save; on the screen
    // only, since there is nothing to render.
    const bool fresh = !ConfigFile::stands(file);
    if (fresh && wantsOffscreen(options))
        return CommandLine::usageError(
            command, QStringLiteral("--config: no such file %1 (with a display, a new file opens in Design)").arg(NativePath::display(file)));
    if (!fresh && !isRegularFile(file, &problem))
        return CommandLine::usageError(command, QStringLiteral("--config: %1").arg(problem));
    const QString absolute = absoluteName(file);
    const QString imageDir = absoluteName(!options.images.isEmpty() ? options.images : DataDirectory::imageDirBeside(absolute));
    const QString modulePath = !options.module.isEmpty() ? options.module : moduleBeside(QCoreApplication::applicationDirPath());
    return PrivateTree::run(absolute, imageDir, modulePath, options.forwarded());
}

// Told by a signal handler to the event loop.
int signalPipe[2] = {-1, -1};

void noteSignal(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    if (::write(signalPipe[1], &number, 1) != 1) {
        // A full pipe holds a signal already.
    }
    errno = saved;
}

// Ctrl+C, a kill, the terminal closed: the program ends without a close, so nothing asks.
// An unsaved design goes to its recovery file first (a change's own goes there only a
// moment after it), then the signal ends the program as before.
void keepDesignOnSignals(PreviewWindow &window)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1)
            return;
        window.keepUnsavedDesign();
        (void)std::signal(number, SIG_DFL);
        (void)::raise(number);
    });
    struct sigaction noted{};
    noted.sa_handler = noteSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        (void)::sigaction(signal, &noted, nullptr);
}

int renderHeadless(PreviewHost &host, const HostOptions &options)
{
    std::unique_ptr<QWidget> bar(host.createBar(nullptr, options.editMode));
    host.printSummary();
    for (int index : qAsConst(options.presses))
        host.press(index);
    host.query();
    const QString path = !options.screenshot.isEmpty() ? options.screenshot : QStringLiteral("bgw-preview.png");
    QString error;
    if (!host.saveScreenshot(path, options.scale, &error)) {
        QTextStream(stderr) << command << ": " << error << '\n';
        return CommandLine::Failed;
    }
    return CommandLine::Success;
}

} // namespace

int run(int argc, char *argv[])
{
    HostOptions options;
    QString error;
    const CommandLine::Outcome outcome = HostOptions::parse(CommandLine::words(argc, argv), &options, &error);
    if (outcome == CommandLine::Outcome::Error)
        return CommandLine::usageError(command, error);
    if (outcome != CommandLine::Outcome::Run) {
        QCoreApplication app(argc, argv);
        return CommandLine::answer(outcome, HostOptions::helpText());
    }
    // Names of the bytes they were typed as: one that is not UTF-8 still names its file.
    for (QString *name : {&options.config, &options.images, &options.screenshot}) {
        if (!name->isEmpty())
            *name = CommandLine::nativeWord(*name, argc, argv);
    }
    if (options.wantsPrivateTree())
        return runInPrivateTree(argc, argv, options);
    // The copy in a private tree lives only as long as the preview that made the tree.
    if (!options.sourceConfig.isEmpty() && !PrivateTree::adoptByOwner())
        return CommandLine::Failed;

    provideRuntimeDirectory();
    const bool offscreen = wantsOffscreen(options);
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();

    QTranslator translator;
    if (!options.lang.isEmpty()) {
        const QString dir = binDir + QStringLiteral("/../../translations");
        if (!translator.load(QStringLiteral("ButtonGroupWidget_") + options.lang, dir))
            return CommandLine::usageError(
                command, QStringLiteral("--lang: no translation %1 in %2").arg(options.lang, QDir::cleanPath(dir)));
        QCoreApplication::installTranslator(&translator);
    }

    const QString moduleFile = QDir::cleanPath(QFileInfo(DataDirectory::configFilePath()).absoluteFilePath());
    const PreviewWindow::Source source{
        !options.sourceConfig.isEmpty() ? options.sourceConfig : moduleFile,
        !options.sourceImages.isEmpty() ? options.sourceImages
                                        : DataDirectory::subdirectory(QStringLiteral("back_pixmap")).absolutePath(),
        moduleFile};
    QTextStream out(stdout);
    PreviewHost host(out);
    const QString modulePath = !options.module.isEmpty() ? options.module : moduleBeside(binDir);
    if (!host.load(modulePath, &error)) {
        QTextStream(stderr) << command << ": cannot use the module " << modulePath << ": " << error << '\n';
        return CommandLine::Failed;
    }
    host.print(QStringLiteral("module: ") + host.modulePath());
    host.print(QStringLiteral("config: ") + NativePath::display(source.file));
    if (offscreen)
        return renderHeadless(host, options);

    PreviewWindow window(host, source, options.editMode);
    window.setAnnounce(options.announce);
    // A copy saved of the program's own sample: this module reads only the sample, so a preview
    // on the copy (in a private tree of its own) takes over the design, which the copy holds.
    QObject::connect(&window, &PreviewWindow::designMovedTo, &window,
                     [&window, &host, &options](const QString &file, const QString &imageDir, bool editMode) {
                         QStringList arguments{QStringLiteral("--config"), file, QStringLiteral("--images"), imageDir};
                         if (editMode)
                             arguments << QStringLiteral("--edit-mode");
                         if (options.announce)
                             arguments << QStringLiteral("--announce");
                         if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
                             return;
                         host.print(QStringLiteral("handed over to a preview of ") + file);
                         window.close();
                     });
    keepDesignOnSignals(window);
    host.printSummary();
    window.show();
    for (int index : qAsConst(options.presses))
        host.press(index);
    return QApplication::exec();
}

} // namespace PreviewCommand
