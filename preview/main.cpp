#include "ConfigChecker.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "ConfigSchema.h"
#include "DataDirectory.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "PrivateTree.h"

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
        imageDir = QDir(DataDirectory::imageDirBeside(file));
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

// "edit" changes a configuration file from the command line, for scripts and bulk changes:
// the operations apply in the order given, all or nothing.
int runEdit(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList words = QCoreApplication::arguments().mid(2);
    const QString usageText = QStringLiteral(
        "usage: bgw-preview edit FILE [--set KEY.MEMBER=VALUE]... [--separator=VALUE] [--add KEY=OBJECT]...\n"
        "                            [--remove KEY]... [--rename OLD=NEW]... [--dry-run]\n"
        "VALUE and OBJECT are JSON; a VALUE that is not JSON is taken as a string.\n"
        "Exit status: 0 written (or shown with --dry-run), 2 on any error, with the file untouched.\n");
    const auto usage = [&](const QString &message) {
        err << "bgw-preview edit: " << message << '\n' << usageText;
        return int(UsageError);
    };
    if (words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"))) {
        out << usageText;
        return Ok;
    }

    struct Operation
    {
        QString option;
        QString argument;
    };
    QString file;
    bool dryRun = false;
    QVector<Operation> operations;
    const QStringList takesArgument{QStringLiteral("--set"), QStringLiteral("--separator"), QStringLiteral("--add"),
                                    QStringLiteral("--remove"), QStringLiteral("--rename")};
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        const int equals = word.indexOf(QLatin1Char('='));
        const QString option = word.startsWith(QLatin1String("--")) && equals > 0 ? word.left(equals) : word;
        if (word == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (takesArgument.contains(option)) {
            if (option == word && i + 1 >= words.size())
                return usage(option + QStringLiteral(" needs a value"));
            operations << Operation{option, option == word ? words.at(++i) : word.mid(equals + 1)};
        } else if (word.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(word));
        } else if (file.isEmpty()) {
            file = word;
        } else {
            return usage(QStringLiteral("unexpected argument %1").arg(word));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("give the configuration file to edit"));
    if (operations.isEmpty())
        return usage(QStringLiteral("give at least one operation"));

    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        err << "bgw-preview edit: cannot read " << file << ": " << input.errorString() << '\n';
        return UsageError;
    }
    const QByteArray loaded = input.readAll();
    input.close();

    // A value that is not JSON is text.
    const auto value = [](const QString &text) {
        const QByteArray json = text.toUtf8();
        QJsonParseError error;
        QJsonDocument::fromJson('[' + json + ']', &error);
        return error.error == QJsonParseError::NoError ? json : ConfigEditor::jsonString(text);
    };
    ConfigEditor editor(loaded);
    for (const Operation &operation : qAsConst(operations)) {
        const QString &argument = operation.argument;
        const int equals = argument.indexOf(QLatin1Char('='));
        bool done = false;
        QString problem;
        if (operation.option == QLatin1String("--set")) {
            const int dot = equals < 0 ? -1 : argument.lastIndexOf(QLatin1Char('.'), equals);
            if (dot < 0)
                problem = QStringLiteral("takes KEY.MEMBER=VALUE");
            else
                done = editor.setMember(argument.left(dot), argument.mid(dot + 1, equals - dot - 1), value(argument.mid(equals + 1)));
        } else if (operation.option == QLatin1String("--separator")) {
            done = editor.setSeparator(value(argument));
        } else if (operation.option == QLatin1String("--add")) {
            if (equals < 0)
                problem = QStringLiteral("takes KEY=OBJECT");
            else
                done = editor.addEntry(argument.left(equals), argument.mid(equals + 1).toUtf8());
        } else if (operation.option == QLatin1String("--remove")) {
            done = editor.removeEntry(argument);
        } else if (equals < 0) {
            problem = QStringLiteral("takes OLD=NEW");
        } else {
            done = editor.renameKey(argument.left(equals), argument.mid(equals + 1));
        }
        if (!done) {
            err << "bgw-preview edit: " << operation.option << ' ' << argument << ": "
                << (problem.isEmpty() ? editor.error() : problem) << "; " << file << " is not changed\n";
            return UsageError;
        }
    }

    if (dryRun) {
        out << ConfigFile::unifiedDiff(file, loaded, editor.text());
    } else {
        QString error;
        if (!ConfigFile::save(file, loaded, editor.text(), &error)) {
            err << "bgw-preview edit: " << error << '\n';
            return UsageError;
        }
    }
    // What the module makes of the result.
    const QDir imageDir(DataDirectory::imageDirBeside(file));
    ConfigChecker checker(file, imageDir);
    checker.check(editor.text());
    checker.writeText(out);
    return Ok;
}

QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

int runHost(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the ButtonGroupWidget module as a host does and shows its bar, following the configuration\n"
        "file as it changes. Without a display, or with --screenshot, it renders the bar to a PNG, prints\n"
        "a summary and exits.\n"
        "'bgw-preview check [file]' checks a configuration file; 'bgw-preview schema' prints its JSON Schema;\n"
        "'bgw-preview edit FILE ...' changes it (bgw-preview edit --help)."));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Preview this configuration file (default: the one the module reads)."),
                                    QStringLiteral("file"));
    const QCommandLineOption images(QStringLiteral("images"),
                                    QStringLiteral("Its image folder (default: back_pixmap beside the file's folder)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module file (default: beside this program)."),
                                    QStringLiteral("file"));
    const QCommandLineOption editMode(QStringLiteral("edit-mode"), QStringLiteral("Create the bar in edit mode."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Render the bar to this PNG and exit."),
                                        QStringLiteral("file"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Device pixel ratio of the screenshot, 1 to 4."),
                                   QStringLiteral("ratio"), QStringLiteral("1"));
    const QCommandLineOption press(QStringLiteral("press"), QStringLiteral("Press button N through onButtonClicked (repeatable)."),
                                   QStringLiteral("N"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Install the module's translation for this language."),
                                  QStringLiteral("code"));
    // Between the preview and its copy in a private tree, and for tools that drive the window.
    QCommandLineOption sourceConfig(QStringLiteral("source-config"), QString(), QStringLiteral("file"));
    QCommandLineOption sourceImages(QStringLiteral("source-images"), QString(), QStringLiteral("dir"));
    QCommandLineOption announce(QStringLiteral("announce"));
    for (QCommandLineOption *hidden : {&sourceConfig, &sourceImages, &announce})
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({config, images, module, editMode, screenshot, scale, press, lang, sourceConfig, sourceImages, announce});

    QTextStream err(stderr);
    const auto usage = [&](const QString &message) {
        err << "bgw-preview: " << message << "\n(bgw-preview --help lists the options)\n";
        return int(UsageError);
    };
    if (!parser.parse(arguments(argc, argv)))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return Ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().constFirst()));
    bool scaleOk = false;
    const qreal ratio = parser.value(scale).toDouble(&scaleOk);
    if (!scaleOk || ratio < 1 || ratio > 4)
        return usage(QStringLiteral("--scale takes a number from 1 to 4, not %1").arg(parser.value(scale)));
    QList<int> presses;
    const QStringList pressValues = parser.values(press);
    for (const QString &value : pressValues) {
        bool ok = false;
        presses << value.toInt(&ok);
        if (!ok)
            return usage(QStringLiteral("--press takes a whole number, not %1").arg(value));
    }

    if ((parser.isSet(config) || parser.isSet(images)) && !parser.isSet(sourceConfig)) {
        QCoreApplication app(argc, argv);
        const QString file = parser.isSet(config) ? parser.value(config) : DataDirectory::configFilePath();
        if (!QFileInfo(file).isFile())
            return usage(QStringLiteral("--config: no such file %1").arg(file));
        const QString imageDir = parser.isSet(images) ? parser.value(images) : DataDirectory::imageDirBeside(file);
        QStringList forwarded;
        if (parser.isSet(editMode))
            forwarded << QStringLiteral("--edit-mode");
        for (const QCommandLineOption *option : {&screenshot, &scale, &lang}) {
            if (parser.isSet(*option))
                forwarded << QStringLiteral("--") + option->names().constFirst() << parser.value(*option);
        }
        for (const QString &value : pressValues)
            forwarded << QStringLiteral("--press") << value;
        if (parser.isSet(announce))
            forwarded << QStringLiteral("--announce");
        const QString modulePath = parser.isSet(module)
            ? parser.value(module)
            : QCoreApplication::applicationDirPath() + QStringLiteral("/libButtonGroupWidget.so");
        return PrivateTree::run(file, imageDir, modulePath, forwarded);
    }

    const bool offscreen = wantsOffscreen(argc, argv);
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();

    QTranslator translator;
    if (parser.isSet(lang)) {
        const QString dir = binDir + QStringLiteral("/../../translations");
        if (!translator.load(QStringLiteral("ButtonGroupWidget_") + parser.value(lang), dir))
            return usage(QStringLiteral("--lang: no translation %1 in %2").arg(parser.value(lang), QDir::cleanPath(dir)));
        app.installTranslator(&translator);
    }

    const QString moduleFile = QDir::cleanPath(QFileInfo(DataDirectory::configFilePath()).absoluteFilePath());
    const PreviewWindow::Source source{
        parser.isSet(sourceConfig) ? parser.value(sourceConfig) : moduleFile,
        parser.isSet(sourceImages) ? parser.value(sourceImages)
                                   : DataDirectory::subdirectory(QStringLiteral("back_pixmap")).absolutePath(),
        moduleFile};
    QTextStream out(stdout);
    PreviewHost host(out);
    QString error;
    const QString modulePath = parser.isSet(module) ? parser.value(module) : binDir + QStringLiteral("/libButtonGroupWidget.so");
    if (!host.load(modulePath, &error)) {
        err << "bgw-preview: cannot use the module " << modulePath << ": " << error << '\n';
        return ModuleFailed;
    }
    host.print(QStringLiteral("module: ") + host.modulePath());
    host.print(QStringLiteral("config: ") + source.file);

    if (offscreen) {
        std::unique_ptr<QWidget> bar(host.createBar(nullptr, parser.isSet(editMode)));
        bar->resize(bar->sizeHint().expandedTo(QSize(640, 48)));
        bar->show();
        host.printSummary();
        for (int index : qAsConst(presses))
            host.press(index);
        host.query();
        const QString path = parser.isSet(screenshot) ? parser.value(screenshot) : QStringLiteral("bgw-preview.png");
        if (!host.saveScreenshot(path, ratio, &error)) {
            err << "bgw-preview: cannot write " << path << ": " << error << '\n';
            return UsageError;
        }
        return Ok;
    }

    PreviewWindow window(host, source, parser.isSet(editMode));
    window.setAnnounce(parser.isSet(announce));
    host.printSummary();
    window.show();
    for (int index : qAsConst(presses))
        host.press(index);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        return runCheck(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "schema") == 0)
        return runSchema(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "edit") == 0)
        return runEdit(argc, argv);
    return runHost(argc, argv);
}
