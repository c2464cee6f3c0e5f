#include "ConfigChecker.h"
#include "ConfigSchema.h"
#include "DataDirectory.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

enum ExitCode { Ok = 0, ModuleFailed = 1, UsageError = 2 };

bool wantsOffscreen(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return true;
    }
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// "check" needs neither a display nor the module: it reads the file as the module would.
int runCheck(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reports what the module would default, drop or not find in a configuration file.\n"
        "Exit status: 0 clean, 1 warnings, 2 unreadable or unparsable."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("The check command."));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The configuration file (default: the one the module reads)."),
                                 QStringLiteral("[file]"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("The configuration file, as [file]."),
                                    QStringLiteral("file"));
    const QCommandLineOption images(QStringLiteral("images"),
                                    QStringLiteral("Image directory (default: back_pixmap beside the file's folder)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Output format: text (default) or json."), QStringLiteral("format"),
                                    QStringLiteral("text"));
    parser.addOptions({config, images, format});
    parser.process(app);

    QTextStream err(stderr);
    QStringList files = parser.positionalArguments().mid(1);
    if (parser.isSet(config))
        files << parser.value(config);
    if (files.size() > 1) {
        err << "bgw-preview check: give one configuration file, as [file] or --config\n";
        return ConfigChecker::Unreadable;
    }
    const QString formatName = parser.value(format);
    if (formatName != QLatin1String("text") && formatName != QLatin1String("json")) {
        err << "bgw-preview check: --format takes text or json, not " << formatName << '\n';
        return ConfigChecker::Unreadable;
    }

    QString file = DataDirectory::configFilePath();
    QDir imageDir = DataDirectory::subdirectory(QStringLiteral("back_pixmap"));
    if (!files.isEmpty()) {
        file = files.first();
        // A file in <data>/model has its images in <data>/back_pixmap.
        imageDir = QDir(QFileInfo(file).absoluteDir().absoluteFilePath(QStringLiteral("../back_pixmap")));
    }
    if (parser.isSet(images))
        imageDir = QDir(parser.value(images));

    ConfigChecker checker(file, imageDir);
    const ConfigChecker::Result result = checker.run();
    QTextStream out(stdout);
    if (formatName == QLatin1String("json"))
        out << QJsonDocument(checker.toJson()).toJson(QJsonDocument::Indented);
    else
        checker.writeText(out);
    return result;
}

// "schema" prints the configuration's JSON Schema, for editors.
int runSchema(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the configuration file's JSON Schema (draft 2020-12)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("schema"), QStringLiteral("The schema command."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Write it to this file instead."),
                                 QStringLiteral("[output]"));
    parser.process(app);

    const QByteArray schema = QJsonDocument(ConfigSchema::document()).toJson(QJsonDocument::Indented);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2) {
        QTextStream(stdout) << schema;
        return Ok;
    }
    QSaveFile output(positional.at(1));
    if (!output.open(QIODevice::WriteOnly) || output.write(schema) != schema.size() || !output.commit()) {
        QTextStream(stderr) << "bgw-preview schema: cannot write " << positional.at(1) << ": " << output.errorString()
                            << '\n';
        return UsageError;
    }
    return Ok;
}

int runHost(int argc, char *argv[])
{
    const bool offscreen = wantsOffscreen(argc, argv);
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the ButtonGroupWidget module as a host does and shows its bar.\n"
        "Without a display, or with --screenshot, it renders the bar to a PNG, prints a summary\n"
        "and exits. 'bgw-preview check [file]' checks a configuration file; 'bgw-preview schema'\n"
        "prints its JSON Schema."));
    parser.addHelpOption();
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module file (default: beside this program)."),
                                    QStringLiteral("file"), binDir + QStringLiteral("/libButtonGroupWidget.so"));
    const QCommandLineOption editMode(QStringLiteral("edit-mode"), QStringLiteral("Create the bar in edit mode."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Render the bar to this PNG and exit."),
                                        QStringLiteral("file"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Device pixel ratio of the screenshot."),
                                   QStringLiteral("ratio"), QStringLiteral("1"));
    const QCommandLineOption press(QStringLiteral("press"), QStringLiteral("Press button N through onButtonClicked (repeatable)."),
                                   QStringLiteral("N"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Install the module's translation for this language."),
                                  QStringLiteral("code"));
    parser.addOptions({module, editMode, screenshot, scale, press, lang});
    parser.process(app);

    QTextStream err(stderr);
    bool scaleOk = false;
    const qreal ratio = parser.value(scale).toDouble(&scaleOk);
    QList<int> presses;
    const QStringList pressValues = parser.values(press);
    for (const QString &value : pressValues) {
        bool ok = false;
        presses << value.toInt(&ok);
        scaleOk = scaleOk && ok;
    }
    if (!scaleOk || ratio < 1 || ratio > 4 || !parser.positionalArguments().isEmpty()) {
        err << "bgw-preview: --scale takes 1 to 4 and --press a whole number\n" << parser.helpText();
        return UsageError;
    }

    QTranslator translator;
    if (parser.isSet(lang)) {
        const QString dir = binDir + QStringLiteral("/../../translations");
        if (!translator.load(QStringLiteral("ButtonGroupWidget_") + parser.value(lang), dir)) {
            err << "bgw-preview: no translation " << parser.value(lang) << " in " << QDir::cleanPath(dir) << '\n';
            return UsageError;
        }
        app.installTranslator(&translator);
    }

    QTextStream out(stdout);
    PreviewHost host(out);
    QString error;
    if (!host.load(parser.value(module), &error)) {
        err << "bgw-preview: cannot use the module " << parser.value(module) << ": " << error << '\n';
        return ModuleFailed;
    }
    host.print(QStringLiteral("module: ") + host.modulePath());
    host.print(QStringLiteral("config: ") + QDir::cleanPath(QFileInfo(DataDirectory::configFilePath()).absoluteFilePath()));

    if (offscreen) {
        std::unique_ptr<QWidget> bar(host.createBar(nullptr, parser.isSet(editMode)));
        bar->resize(bar->sizeHint().expandedTo(QSize(640, 48)));
        bar->show();
        host.printSummary(false);
        for (int index : qAsConst(presses))
            host.press(index);
        host.query();
        const QString path = parser.isSet(screenshot) ? parser.value(screenshot) : QStringLiteral("bgw-preview.png");
        if (!host.saveScreenshot(path, ratio)) {
            err << "bgw-preview: cannot write " << path << '\n';
            return UsageError;
        }
        return Ok;
    }

    PreviewWindow window(host, parser.isSet(editMode));
    window.show();
    for (int index : qAsConst(presses))
        host.press(index);
    window.announceWhenShown();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        return runCheck(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "schema") == 0)
        return runSchema(argc, argv);
    return runHost(argc, argv);
}
