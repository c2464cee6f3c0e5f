/*
 * Lays out the folders of a new bar, puts an empty configuration file in them and prints the
 * command to run next. run() judges the words first, then whether the file's place is free, and
 * only then makes anything, so a refused run changes nothing on disk. A failure after that is told
 * on stderr and ends the run at that step.
 */
#include "NewCommand.h"

#include "CommandLine.h"
#include "ConfigFile.h"
#include "NativePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <algorithm>

namespace NewCommand {

namespace {

// Gives the free functions here a tr() with the context NewCommand.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(NewCommand)
};

// A word as the shell takes it back: quoted where it holds more than letters, digits and
// the marks of a plain path.
QString forTheShell(const QString &word)
{
    static const QString plain = QStringLiteral("_-./+:,@%=");
    // The limit of 128 is needed because isLetterOrNumber() accepts letters of every script.
    // all_of() is true for an empty word, which has to come out as '' and so is tested apart.
    const bool quiet = !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || plain.contains(c);
    });
    if (quiet)
        return word;
    QString text = word;
    // Nothing can be escaped inside single quotes, so each quote closes them, adds \' and opens
    // them again: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

} // namespace

int run(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    CommandLine::installTranslation();
    const QString command = QStringLiteral("bgw-preview new");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text::tr("Makes a site's folder as a host reads it: DIR/data/model/ButtonGroupWidget.json, empty (a new\n"
                       "bar), and DIR/data/back_pixmap/ for its images. Then 'bgw-preview --config\n"
                       "DIR/data/model/ButtonGroupWidget.json' designs the bar. An existing file is never replaced."));
    parser.addPositionalArgument(QStringLiteral("new"), Text::tr("The new command."));
    parser.addPositionalArgument(QStringLiteral("DIR"), Text::tr("The site's folder; it may exist already."));
    int exit = CommandLine::Success;
    if (!CommandLine::parseOrAnswer(parser, command, &exit))
        return exit;
    const QStringList positional = parser.positionalArguments();
    // The word "new" is itself positional argument 0, so DIR is at 1 and a complete command has
    // exactly two.
    if (positional.size() < 2 || positional.at(1).isEmpty())
        return CommandLine::usageError(command, Text::tr("give the site's folder to make"));
    if (positional.size() > 2)
        return CommandLine::usageError(command, Text::tr("unexpected argument %1").arg(positional.at(2)));

    // By the bytes typed: a name that is not UTF-8 is made as it was given.
    const QDir site(CommandLine::nativeWord(positional.at(1), argc, argv));
    // filePath() only joins names: "bar" gives bar/data/model/ButtonGroupWidget.json, still
    // relative, and nothing is made yet.
    const QString file = site.filePath(QStringLiteral("data/model/ButtonGroupWidget.json"));
    const QString images = site.filePath(QStringLiteral("data/back_pixmap"));
    // The shown forms are for messages; the file calls take file and images themselves.
    const QString shownFile = NativePath::display(file);
    const QString shownImages = NativePath::display(images);
    QTextStream err(stderr);
    if (ConfigFile::stands(file)) {
        err << command << ": " << Text::tr("%1 exists already; it is left as it is").arg(shownFile) << '\n';
        return CommandLine::Failed;
    }
    // The folder first: a new that fails leaves no file, which a second one would refuse.
    QString why;
    if (!ConfigFile::makeFolders(images, &why)) {
        err << command << ": " << Text::tr("cannot make the image folder %1: %2").arg(shownImages, why) << '\n';
        return CommandLine::Failed;
    }
    QString error;
    // If this fails the image folder stays, but the test above asks only about the file, so a
    // later run is not refused because of it.
    if (!ConfigFile::create(file, QByteArray(), &error)) {
        err << command << ": " << error << '\n';
        return CommandLine::Failed;
    }
    QTextStream(stdout) << Text::tr("made %1 (an empty bar) and %2/").arg(shownFile, shownImages) << '\n'
                        << Text::tr("next: %1").arg(QStringLiteral("bgw-preview --config ") + forTheShell(shownFile)) << '\n';
    return CommandLine::Success;
}

} // namespace NewCommand
