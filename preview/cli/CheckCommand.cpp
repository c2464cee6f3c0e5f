/*
 * Turns the given paths into one report and an exit status. Misused words end the run before
 * anything is searched. SiteSearch then expands the paths to a list of finds, a checker is made
 * for each by its index, and each checker raises the worst status and is added to the report in
 * the chosen format. The report writes through one stdout stream, which is flushed last so that a
 * failed write can replace the status.
 */
#include "CheckCommand.h"

#include "CommandLine.h"
#include "ConfigChecker.h"
#include "ConfigFile.h"
#include "DataDirectory.h"
#include "ImageFile.h"
#include "JUnitReport.h"
#include "JsonReport.h"
#include "ParallelChecks.h"
#include "SarifReport.h"
#include "SiteSearch.h"
#include "TextReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>

#include <memory>

namespace CheckCommand {

namespace {

// Gives the free functions here a tr() whose translation context is CheckCommand.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(CheckCommand)
};

// Checks file with the images of imageDir, read as saves read it, by the name's own bytes;
// why it cannot be read is said so too.
std::unique_ptr<ConfigChecker> checkFile(const QString &file, const QDir &imageDir)
{
    // The checker keeps its findings, so the results of the calls below can be dropped. An
    // unreadable file still yields a checker and therefore counts in the report and the exit
    // status.
    auto checker = std::make_unique<ConfigChecker>(file, imageDir);
    QByteArray text;
    QString unread;
    if (ConfigFile::read(file, &text, &unread))
        (void)checker->check(text);
    else
        (void)checker->cannotRead(unread);
    return checker;
}

std::unique_ptr<ConfigChecker> checkFound(const SiteSearch::Found &found, const QDir *images)
{
    // A problem met by the search has no text to check. It is put into a checker as a finding, so
    // the report and the status treat it like any checked file.
    if (found.problem) {
        auto checker = std::make_unique<ConfigChecker>(found.path, QDir());
        (void)checker->searchFound(found.kind, found.severity, found.text);
        return checker;
    }
    // With images null, each file gets the image folder that belongs to its own place; otherwise
    // one folder serves them all.
    return checkFile(found.path, images ? *images : QDir(DataDirectory::imageDirBeside(found.path)));
}

// Where the tool's documentation is installed: every command's options and exit statuses.
const char *const informationUri = "man:bgw-preview(1)";

// Any name not matched here gives the text report, so run refuses unknown formats beforehand. Only
// the JSON and text reports are told whether there are many paths.
std::unique_ptr<CheckReport> makeReport(const QString &format, bool many, QTextStream &out)
{
    if (format == QLatin1String("json"))
        return std::make_unique<JsonReport>(out, many ? JsonReport::Paths::Many : JsonReport::Paths::One);
    if (format == QLatin1String("sarif"))
        return std::make_unique<SarifReport>(out, SarifReport::Tool{QStringLiteral("bgw-preview"), QStringLiteral(BGW_VERSION), QLatin1String(informationUri)},
                                             QDir::current());
    if (format == QLatin1String("junit"))
        return std::make_unique<JUnitReport>(out);
    return std::make_unique<TextReport>(out, many ? TextReport::Paths::Many : TextReport::Paths::One);
}

} // namespace

int run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Kept so that the catalog can be taken out again once a format for programs is chosen; it is
    // null when no catalog matches.
    QTranslator *translation = CommandLine::installTranslation();
    const QString command = QStringLiteral("bgw-preview check");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text::tr("Reports what the module would default, drop or not find in configuration files.\n"
           "A folder is searched for the configurations of the sites below it: data/model/ButtonGroupWidget.json, and\n"
           "model/*.json beside a back_pixmap/ folder; each is checked with the images of its own tree. Of many paths,\n"
           "a last line sums them up.\n"
           "Exit status, the worst of all paths: 0 clean, 1 warnings, 2 errors: what makes the module show its error\n"
           "button (a file that cannot be read, is empty, does not parse, is not an object or has no entries), an image\n"
           "that is not a regular file or decodes to more than %1x%1 pixels, a key written with a raw NUL byte or with\n"
           "escapes Qt orders inconsistently, a folder that cannot be searched; or a usage error. Notes never change it.")
            .arg(ImageFile::sideLimit));
    parser.addPositionalArgument(QStringLiteral("check"), Text::tr("The check command."));
    parser.addPositionalArgument(QStringLiteral("path"),
                                 Text::tr("Configuration files and folders of sites (default: the file the module reads)."),
                                 QStringLiteral("[path...]"));
    const QCommandLineOption config(QStringLiteral("config"), Text::tr("One configuration file, as [path]."), QStringLiteral("file"));
    const QCommandLineOption images(QStringLiteral("images"),
                                    Text::tr("Image directory for every file (default: back_pixmap beside each file's folder)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption format(QStringLiteral("format"), Text::tr("Output format: text (default), json, sarif or junit."),
                                    QStringLiteral("format"), QStringLiteral("text"));
    parser.addOptions({config, images, format});
    int exit = CommandLine::Success;
    if (!CommandLine::parseOrAnswer(parser, command, &exit))
        return exit;

    // The first positional word is the command itself: "check a.json b.json" leaves the two files.
    QStringList paths = parser.positionalArguments().mid(1);
    // Not a fall-back to the file the module reads.
    if (paths.contains(QString()) || (parser.isSet(config) && parser.value(config).isEmpty()))
        return CommandLine::usageError(command, Text::tr("give a configuration file, not an empty word"));
    if (parser.isSet(config) && !paths.isEmpty())
        return CommandLine::usageError(command, Text::tr("--config names the one file to check; give many as paths, not also %1")
                                                    .arg(paths.constFirst()));
    if (parser.isSet(config))
        paths << parser.value(config);
    // Not the current folder.
    if (parser.isSet(images) && parser.value(images).isEmpty())
        return CommandLine::usageError(command, Text::tr("--images takes a folder, not an empty word"));
    // The format is checked while the translation is still installed, so this last usage error
    // appears in the user's language too.
    const QString formatName = parser.value(format);
    const QStringList formats{QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("sarif"), QStringLiteral("junit")};
    if (!formats.contains(formatName))
        return CommandLine::usageError(command, Text::tr("--format takes text, json, sarif or junit, not %1").arg(formatName));

    // A program reads JSON, SARIF and JUnit: their texts are the same whatever the reader's
    // language.
    if (formatName != QLatin1String("text"))
        delete translation;

    // Done before any file is opened, since the parser's decoded text may have lost the bytes of a
    // name that is not UTF-8.
    for (QString &path : paths)
        path = CommandLine::nativeWord(path, argc, argv);
    // Null means that each file uses its own image folder. The checks below borrow the raw
    // pointer, so this must outlive them.
    std::unique_ptr<QDir> imageDir;
    if (parser.isSet(images))
        imageDir = std::make_unique<QDir>(parser.value(images));
    // Without paths, the module's own file is checked with the module's own images, unless
    // --images names another folder.
    if (paths.isEmpty()) {
        paths << DataDirectory::configFilePath();
        if (!imageDir)
            imageDir = std::make_unique<QDir>(DataDirectory::subdirectory(QStringLiteral("back_pixmap")));
    }

    const SiteSearch search(paths);
    const QVector<SiteSearch::Found> &found = search.found();
    // Counts the words given, not the files found: two paths are many even if one of them yields
    // nothing, and so is a single folder that was searched.
    const bool many = paths.size() > 1 || search.searchedFolders();
    QTextStream out(stdout);
    const std::unique_ptr<CheckReport> report = makeReport(formatName, many, out);
    int worst = CommandLine::Success;
    // The first function only reads the finds and the image folder. The second changes worst and
    // report without a lock, so it must not run on two threads at once.
    ParallelChecks::run(
        found.size(), [&](int index) { return checkFound(found.at(index), imageDir.get()); },
        [&](const ConfigChecker &checker) {
            // The status can only rise: results of 0, 2 and 1 leave it at 2.
            worst = std::max(worst, int(checker.result()));
            report->add(checker);
        });
    // The report must be finished before written() flushes the stream. If that flush fails, the
    // exit status is 2 even when worst is 0.
    report->finish();
    return CommandLine::written(out, command, worst);
}

} // namespace CheckCommand
