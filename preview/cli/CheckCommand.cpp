#include "CheckCommand.h"

#include "CommandLine.h"
#include "ConfigFile.h"
#include "ConfigChecker.h"
#include "DataDirectory.h"
#include "ImageFile.h"
#include "JsonReport.h"
#include "TextReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>

#include <memory>

namespace CheckCommand {

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(CheckCommand)
};

} // namespace

int run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTranslator *translation = CommandLine::installTranslation();
    const QString command = QStringLiteral("bgw-preview check");
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr(
        "Reports what the module would default, drop or not find in a configuration file.\n"
        "Exit status: 0 clean, 1 warnings, 2 errors: what makes the module show its error button (a file\n"
        "that cannot be read, is empty, does not parse, is not an object or has no entries), an image\n"
        "that is not a regular file or decodes to more than %1x%1 pixels, a key written with a raw\n"
        "NUL byte or with escapes Qt orders inconsistently; or a usage error. Notes never change it.")
                                          .arg(ImageFile::sideLimit));
    parser.addPositionalArgument(QStringLiteral("check"), Text::tr("The check command."));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 Text::tr("The configuration file (default: the one the module reads)."),
                                 QStringLiteral("[file]"));
    const QCommandLineOption config(QStringLiteral("config"), Text::tr("The configuration file, as [file]."),
                                    QStringLiteral("file"));
    const QCommandLineOption images(QStringLiteral("images"),
                                    Text::tr("Image directory (default: back_pixmap beside the file's folder)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    Text::tr("Output format: text (default) or json."), QStringLiteral("format"),
                                    QStringLiteral("text"));
    parser.addOptions({config, images, format});
    int exit = CommandLine::Success;
    if (!CommandLine::parseOrAnswer(parser, command, &exit))
        return exit;

    QStringList files = parser.positionalArguments().mid(1);
    if (parser.isSet(config))
        files << parser.value(config);
    // Not a fall-back to the file the module reads.
    if (files.contains(QString()))
        return CommandLine::usageError(command, Text::tr("give a configuration file, not an empty word"));
    if (files.size() > 1)
        return CommandLine::usageError(command, Text::tr("give one configuration file, as [file] or --config, not also %1")
                                                    .arg(files.at(1)));
    // Not the current folder.
    if (parser.isSet(images) && parser.value(images).isEmpty())
        return CommandLine::usageError(command, Text::tr("--images takes a folder, not an empty word"));
    const QString formatName = parser.value(format);
    if (formatName != QLatin1String("text") && formatName != QLatin1String("json"))
        return CommandLine::usageError(command, Text::tr("--format takes text or json, not %1").arg(formatName));

    // A program reads the JSON: its texts are the same whatever the reader's language.
    if (formatName != QLatin1String("text"))
        delete translation;

    QString file = DataDirectory::configFilePath();
    QDir imageDir = DataDirectory::subdirectory(QStringLiteral("back_pixmap"));
    if (!files.isEmpty()) {
        file = CommandLine::nativeWord(files.first(), argc, argv);
        imageDir = QDir(DataDirectory::imageDirBeside(file));
    }
    if (parser.isSet(images))
        imageDir = QDir(parser.value(images));

    ConfigChecker checker(file, imageDir);
    // Read as saves read it, by the name's own bytes; why it cannot be read is said so too.
    QByteArray text;
    QString unread;
    const ConfigChecker::Result result = ConfigFile::read(file, &text, &unread) ? checker.check(text) : checker.cannotRead(unread);
    QTextStream out(stdout);
    std::unique_ptr<CheckReport> report;
    if (formatName == QLatin1String("json"))
        report = std::make_unique<JsonReport>(out);
    else
        report = std::make_unique<TextReport>(out);
    report->add(checker);
    report->finish();
    return CommandLine::written(out, command, result);
}

} // namespace CheckCommand
