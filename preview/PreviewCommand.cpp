/*
 * Picks one of several runs from the parsed options and builds what it needs on the stack. Help,
 * version and usage errors end first, under a plain core application. An author's own file goes on
 * to the private tree run; otherwise a host loads the module and its bar is rendered offscreen or
 * shown in a window. The platform variables are set before QApplication exists, because Qt reads
 * them while constructing it.
 */
#include "PreviewCommand.h"

#include "BarSummary.h"
#include "CommandLine.h"
#include "DataDirectory.h"
#include "EndingSignals.h"
#include "HeadlessRender.h"
#include "HostOptions.h"
#include "NativePath.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "PrivateTree.h"
#include "PrivateTreeStart.h"
#include "ProcessSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QTranslator>

namespace PreviewCommand {

namespace {

// A copy saved of the program's own sample: this module reads only the sample, so a preview
// on the copy (in a private tree of its own) takes over the design, which the copy holds.
void handOverMovedDesigns(PreviewWindow &window, PreviewHost &host, const HostOptions &options)
{
    // The lambda holds references, so host and options must outlive window. In run they are
    // declared before it and destroyed after it.
    QObject::connect(&window, &PreviewWindow::designMovedTo, &window,
                     [&window, &host, &options](const QString &file, const QString &imageDir, bool editMode) {
                         QStringList arguments{QStringLiteral("--config"), file, QStringLiteral("--images"), imageDir};
                         if (editMode)
                             arguments << QStringLiteral("--edit-mode");
                         if (options.announce)
                             arguments << QStringLiteral("--announce");
                         // If the new preview does not start, this window stays open with the
                         // design still in it. A started one is detached, so it lives on when this
                         // process ends.
                         if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
                             return;
                         host.print(QStringLiteral("handed over to a preview of ") + NativePath::display(file));
                         window.close();
                     });
}

} // namespace

QString name()
{
    return QStringLiteral("bgw-preview");
}

QString modulePath(const HostOptions &options)
{
    // The default path needs an application object, since applicationDirPath() has no answer
    // without one. For a program in /opt/bin it gives /opt/bin/libButtonGroupWidget.so.
    return !options.module.isEmpty() ? options.module
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/libButtonGroupWidget.so");
}

int run(int argc, char *argv[])
{
    HostOptions options;
    QString error;
    const CommandLine::Outcome outcome = HostOptions::parse(CommandLine::words(argc, argv), &options, &error);
    if (outcome != CommandLine::Outcome::Run) {
        // Translating the message needs an application object, and the core one works without a
        // display.
        QCoreApplication app(argc, argv);
        CommandLine::installTranslation();
        // Read again with the catalog: the first reading chose the application object.
        if (outcome == CommandLine::Outcome::Error) {
            (void)HostOptions::parse(CommandLine::words(argc, argv), &options, &error);
            return CommandLine::usageError(name(), error);
        }
        return CommandLine::answer(outcome, HostOptions::helpText());
    }
    // Names of the bytes they were typed as: one that is not UTF-8 still names its file.
    for (QString *word : {&options.config, &options.images, &options.screenshot}) {
        if (!word->isEmpty())
            *word = CommandLine::nativeWord(*word, argc, argv);
    }
    // This must come before QApplication is made: PrivateTreeStart::run creates its own
    // application object, and a process can hold one at a time.
    if (options.wantsPrivateTree())
        return PrivateTreeStart::run(argc, argv, options);
    // The copy in a private tree lives only as long as the preview that made the tree.
    if (!options.sourceConfig.isEmpty() && !PrivateTree::adoptByOwner())
        return CommandLine::Failed;

    ProcessSetup::provideRuntimeDirectory();
    const bool offscreen = ProcessSetup::wantsOffscreen(options);
    // A platform already chosen in the environment is kept, even for a screenshot.
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CommandLine::installTranslation();
    // Declared after app, so it is destroyed first. Installed after the locale's catalog, it is
    // asked before it.
    QTranslator translator;
    if (!options.lang.isEmpty() && !ProcessSetup::installTranslation(translator, options.lang, &error))
        return CommandLine::usageError(name(), error);

    const QString moduleFile = QDir::cleanPath(QFileInfo(DataDirectory::configFilePath()).absoluteFilePath());
    // The window is told two files that may differ: the source is the author's file when
    // sourceConfig is set, while moduleFile stays the one in the data directory. Without
    // sourceConfig both are the same.
    const PreviewWindow::Source source{
        !options.sourceConfig.isEmpty() ? options.sourceConfig : moduleFile,
        !options.sourceImages.isEmpty() ? options.sourceImages
                                        : DataDirectory::subdirectory(QStringLiteral("back_pixmap")).absolutePath(),
        moduleFile};
    // The host keeps a reference to this stream, so it is declared first.
    QTextStream out(stdout);
    PreviewHost host(out);
    const QString module = modulePath(options);
    if (!host.load(module, &error)) {
        QTextStream(stderr) << name() << ": "
                            << QCoreApplication::translate("PreviewCommand", "cannot use the module %1: %2").arg(NativePath::display(module), error) << '\n';
        return CommandLine::Failed;
    }
    host.print(QStringLiteral("module: ") + NativePath::display(host.modulePath()));
    host.print(QStringLiteral("config: ") + NativePath::display(source.file));
    if (offscreen)
        return HeadlessRender::run(host, options);

    PreviewWindow window(host, source, options.editMode);
    window.setAnnounce(options.announce);
    if (options.hostWidth > 0)
        window.setHostWidth(options.hostWidth);
    handOverMovedDesigns(window, host, options);
    // A signal that arrives before exec() waits in the pipe until the event loop reads it.
    EndingSignals::keepDesign(window);
    BarSummary::print(host, moduleFile, BarSummary::Detail::Buttons);
    window.show();
    for (int index : qAsConst(options.presses))
        host.press(index);
    return QApplication::exec();
}

} // namespace PreviewCommand
